#include "platform/graphics/Regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <functional>
#include <iterator>
#include <queue>
#include <unordered_map>

#include "platform/graphics/Raster.h"

namespace {
using TSpan = TRegion::TSpan;
using Spans = std::vector<TSpan>;

// The spans of `op` on two rows of sorted, disjoint spans, added to `out`, in one pass over both:
// at each end of a span the row's inside changes.
void CombineSpans(std::span<const TSpan> a, std::span<const TSpan> b, int op, Spans& out)
{
    // the ends of a row's spans in order: an odd count passed means inside a span
    auto end = [](std::span<const TSpan> s, size_t k) { return k % 2 ? s[k / 2].second : s[k / 2].first; };
    const size_t endsA = 2 * a.size(), endsB = 2 * b.size();
    size_t ka = 0, kb = 0;
    bool inside = false;
    while (ka < endsA || kb < endsB) {
        const Integer x = std::min(ka < endsA ? end(a, ka) : INT32_MAX, kb < endsB ? end(b, kb) : INT32_MAX);
        while (ka < endsA && end(a, ka) == x) ++ka;
        while (kb < endsB && end(b, kb) == x) ++kb;
        const bool ia = ka % 2, ib = kb % 2;
        const bool in = op == RGN_AND ? ia && ib : op == RGN_OR ? ia || ib : op == RGN_XOR ? ia != ib : ia && !ib;
        if (in && !inside) out.push_back({x, x});
        if (!in && inside) out.back().second = x;
        inside = in;
    }
}

// The elements [from, to) of `v` replaced by `with`, those after them moved along.
template <class T> void ReplaceRange(std::vector<T>& v, size_t from, size_t to, const std::vector<T>& with)
{
    const size_t common = std::min(to - from, with.size());
    std::copy(with.begin(), with.begin() + std::ptrdiff_t(common), v.begin() + std::ptrdiff_t(from));
    if (with.size() > common) v.insert(v.begin() + std::ptrdiff_t(to), with.begin() + std::ptrdiff_t(common), with.end());
    else v.erase(v.begin() + std::ptrdiff_t(from + common), v.begin() + std::ptrdiff_t(to));
}

// The union of x intervals opened and closed one at a time: a tree over the intervals' ends that
// counts, for each of its ranges, the intervals covering all of it.  The covered spans are read
// in a time that grows with their number.
class TCoverTree {
public:
    explicit TCoverTree(std::vector<Integer> xs) : FXs(std::move(xs)), FCount(4 * FXs.size()), FAny(4 * FXs.size()) {}
    void Add(Integer left, Integer right, int delta)
    {
        if (FXs.size() < 2) return;
        Update(1, 0, FXs.size() - 1, Index(left), Index(right), delta);
    }
    void Covered(Spans& out) const
    {
        out.clear();
        if (FXs.size() >= 2) Collect(1, 0, FXs.size() - 1, out);
    }

private:
    size_t Index(Integer x) const { return std::lower_bound(FXs.begin(), FXs.end(), x) - FXs.begin(); }
    // node covers [FXs[lo], FXs[hi])
    void Update(size_t node, size_t lo, size_t hi, size_t from, size_t to, int delta)
    {
        if (to <= lo || hi <= from) return;
        if (from <= lo && hi <= to) {
            FCount[node] += delta;
        } else {
            const size_t mid = (lo + hi) / 2;
            Update(2 * node, lo, mid, from, to, delta);
            Update(2 * node + 1, mid, hi, from, to, delta);
        }
        FAny[node] = FCount[node] > 0 || (hi - lo > 1 && (FAny[2 * node] || FAny[2 * node + 1]));
    }
    void Collect(size_t node, size_t lo, size_t hi, Spans& out) const
    {
        if (!FAny[node]) return;
        if (FCount[node] > 0) {
            if (!out.empty() && out.back().second == FXs[lo]) out.back().second = FXs[hi];
            else out.push_back({FXs[lo], FXs[hi]});
            return;
        }
        const size_t mid = (lo + hi) / 2;
        Collect(2 * node, lo, mid, out);
        Collect(2 * node + 1, mid, hi, out);
    }
    std::vector<Integer> FXs;
    std::vector<int> FCount;
    std::vector<bool> FAny;
};
}  // namespace

const std::vector<TRegion::TBand>& TRegion::Bands() const
{
    static const std::vector<TBand> none;
    return FShape ? FShape->Bands : none;
}

const std::vector<TRegion::TSpan>& TRegion::AllSpans() const
{
    static const std::vector<TSpan> none;
    return FShape ? FShape->Spans : none;
}

TRegion::TShape& TRegion::Own()
{
    if (!FShape) FShape = std::make_shared<TShape>();
    else if (FShape.use_count() > 1) FShape = std::make_shared<TShape>(*FShape);
    return *FShape;
}

TRegion::TRegion(const TRect& r)
{
    const TSpan span{r.Left, r.Right};
    if (!r.IsEmpty()) AddBand(r.Top, r.Bottom, {&span, 1});
}

void TRegion::AddBand(Integer top, Integer bottom, std::span<const TSpan> spans)
{
    if (spans.empty() || bottom <= top) return;
    TShape& shape = Own();
    std::vector<TBand>& bands = shape.Bands;
    if (!bands.empty() && bands.back().Bottom == top && std::ranges::equal(SpansOf(bands.back()), spans)) {
        bands.back().Bottom = bottom;
        return;
    }
    // the spans of one of the last few bands, where the same: the rows of a grid take turns
    constexpr size_t LookedBack = 4;
    for (size_t k = bands.size(); k > 0 && k + LookedBack > bands.size(); --k)
        if (std::ranges::equal(SpansOf(bands[k - 1]), spans)) {
            bands.push_back({top, bottom, bands[k - 1].First, bands[k - 1].End});
            return;
        }
    bands.push_back({top, bottom, shape.Spans.size(), shape.Spans.size() + spans.size()});
    shape.Spans.insert(shape.Spans.end(), spans.begin(), spans.end());
}

void TRegion::AddBandOf(Integer top, Integer bottom, size_t same)
{
    TShape& shape = Own();
    const TBand band = shape.Bands[same];
    TBand& last = shape.Bands.back();
    if (last.Bottom == top && (last.First == band.First || std::ranges::equal(SpansOf(last), SpansOf(band)))) {
        last.Bottom = bottom;
        return;
    }
    shape.Bands.push_back({top, bottom, band.First, band.End});
}

template <class RowSpan>
TRegion TRegion::ByRows(const TRect& box, const TRect* within, RowSpan row)
{
    TRegion r;
    const Integer top = within ? std::max(box.Top, within->Top) : box.Top;
    const Integer bottom = within ? std::min(box.Bottom, within->Bottom) : box.Bottom;
    for (Integer y = top; y < bottom; ++y) {
        auto [left, right] = row(y);
        if (within) {
            left = std::max(left, within->Left);
            right = std::min(right, within->Right);
        }
        const TSpan span{left, right};
        if (left < right) r.AddBand(y, y + 1, {&span, 1});
    }
    return r;
}

TRegion TRegion::Ellipse(const TRect& box, const TRect* within)
{
    return ByRows(box, within, [&](Integer y) { return raster::EllipseRow(box, y); });
}

TRegion TRegion::RoundRect(const TRect& box, Integer cw, Integer ch, const TRect* within)
{
    return ByRows(box, within, [&](Integer y) { return raster::RoundRectRow(box, std::abs(cw), std::abs(ch), y); });
}

TRegion TRegion::Polygon(const std::vector<TPoint>& points, bool winding, const TRect* within)
{
    // the spans come row by row, left to right; those that meet are joined
    TRegion r;
    if (within && within->IsEmpty()) return r;
    Spans row;
    Integer at = 0;
    raster::PolygonSpans(points, {}, winding, [&](Integer y, Integer left, Integer right) {
        if (within) {
            left = std::max(left, within->Left);
            right = std::min(right, within->Right);
            if (left >= right) return;
        }
        if (y != at) {
            r.AddBand(at, at + 1, row);
            row.clear();
            at = y;
        }
        if (!row.empty() && row.back().second >= left) row.back().second = std::max(row.back().second, right);
        else row.push_back({left, right});
    }, within);
    r.AddBand(at, at + 1, row);
    return r;
}

// A sweep down the rectangles' edges: between two edges, the spans of the rectangles open there.
// Edges that take back those just above them, rectangle for rectangle (the rows of a grid of
// strips, each a strip across opening where the last one closed), leave open the spans open above
// those.
TRegion TRegion::Union(const std::vector<TRect>& rects)
{
    struct Edge {
        Integer Y, Left, Right;
        int Delta;
        auto operator<=>(const Edge&) const = default;
    };
    std::vector<Edge> edges;
    std::vector<Integer> xs;
    for (const TRect& r : rects) {
        if (r.IsEmpty()) continue;
        edges.push_back({r.Top, r.Left, r.Right, 1});
        edges.push_back({r.Bottom, r.Left, r.Right, -1});
        xs.insert(xs.end(), {r.Left, r.Right});
    }
    std::sort(edges.begin(), edges.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    TCoverTree open(std::move(xs));
    TRegion region;
    Spans spans, above;   // the spans open, and those open before the last edges
    auto takesBack = [&](std::span<const Edge> now, std::span<const Edge> last) {
        return std::ranges::equal(now, last, [](const Edge& a, const Edge& b) {
            return a.Left == b.Left && a.Right == b.Right && a.Delta == -b.Delta;
        });
    };
    std::span<const Edge> last;
    for (size_t i = 0; i < edges.size();) {
        const size_t from = i;
        for (; i < edges.size() && edges[i].Y == edges[from].Y; ++i) open.Add(edges[i].Left, edges[i].Right, edges[i].Delta);
        if (i == edges.size()) break;
        const std::span<const Edge> now(edges.data() + from, i - from);
        std::swap(spans, above);
        if (!takesBack(now, last)) open.Covered(spans);
        region.AddBand(edges[from].Y, edges[i].Y, spans);
        last = now;
    }
    return region;
}

// The two with the fewest rectangles taken together first, as long as two are left.
TRegion TRegion::ExclusiveOr(std::vector<TRegion> regions)
{
    using TSized = std::pair<size_t, size_t>;   // rectangles, index
    std::priority_queue<TSized, std::vector<TSized>, std::greater<>> smallest;
    for (size_t i = 0; i < regions.size(); ++i) smallest.push({regions[i].RectCount(), i});
    while (smallest.size() > 1) {
        const size_t a = smallest.top().second;
        smallest.pop();
        const size_t b = smallest.top().second;
        smallest.pop();
        regions[b].Combine(regions[a], RGN_XOR);
        regions[a] = TRegion();
        smallest.push({regions[b].RectCount(), b});
    }
    return smallest.empty() ? TRegion() : std::move(regions[smallest.top().second]);
}

std::span<const TSpan> TRegion::Row(Integer y) const
{
    // the last band starting at or above the row
    auto band = std::upper_bound(Bands().begin(), Bands().end(), y, [](Integer row, const TBand& b) { return row < b.Top; });
    if (band == Bands().begin() || y >= (--band)->Bottom) return {};
    return SpansOf(*band);
}

bool TRegion::Contains(Integer x, Integer y) const
{
    const std::span<const TSpan> s = Row(y);
    auto span = std::upper_bound(s.begin(), s.end(), x, [](Integer at, const TSpan& p) { return at < p.first; });
    return span != s.begin() && x < (--span)->second;
}

bool TRegion::Intersects(const TRect& r) const
{
    if (r.IsEmpty()) return false;
    auto band = std::upper_bound(Bands().begin(), Bands().end(), r.Top, [](Integer row, const TBand& b) { return row < b.Bottom; });
    for (; band != Bands().end() && band->Top < r.Bottom; ++band) {
        const auto s = FirstEndingRightOf(SpansOf(*band), r.Left);
        if (s != SpansOf(*band).end() && s->first < r.Right) return true;
    }
    return false;
}

TRect TRegion::BoundingRect() const
{
    if (Bands().empty()) return {};
    TRect r{INT32_MAX, Bands().front().Top, INT32_MIN, Bands().back().Bottom};
    for (const TBand& b : Bands()) {
        r.Left = std::min(r.Left, AllSpans()[b.First].first);
        r.Right = std::max(r.Right, AllSpans()[b.End - 1].second);
    }
    return r;
}

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> out;
    out.reserve(RectCount());
    ForEachRect([&](const TRect& r) { out.push_back(r); });
    return out;
}

size_t TRegion::RectCount() const
{
    size_t count = 0;
    for (const TBand& b : Bands()) count += b.End - b.First;
    return count;
}

int TRegion::Kind() const
{
    if (Bands().empty()) return NULLREGION;
    return Bands().size() == 1 && Bands()[0].End - Bands()[0].First == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void TRegion::Offset(Integer dx, Integer dy)
{
    if (!FShape) return;
    TShape& shape = Own();
    for (TBand& b : shape.Bands) {
        b.Top += dy;
        b.Bottom += dy;
    }
    for (TSpan& s : shape.Spans) {
        s.first += dx;
        s.second += dx;
    }
}

void TRegion::Scale(Integer factor)
{
    if (!FShape) return;
    TShape& shape = Own();
    for (TBand& b : shape.Bands) {
        b.Top *= factor;
        b.Bottom *= factor;
    }
    for (TSpan& s : shape.Spans) {
        s.first *= factor;
        s.second *= factor;
    }
}

// The index of the first band ending below row y.
size_t TRegion::FirstBelow(std::span<const TBand> bands, Integer y)
{
    return size_t(std::upper_bound(bands.begin(), bands.end(), y, [](Integer row, const TBand& b) { return row < b.Bottom; }) -
                  bands.begin());
}

// The index of the first band starting at or below row y.
size_t TRegion::FirstFrom(std::span<const TBand> bands, Integer y)
{
    return size_t(std::lower_bound(bands.begin(), bands.end(), y, [](const TBand& b, Integer row) { return b.Top < row; }) -
                  bands.begin());
}

std::span<const TRegion::TSpan>::iterator TRegion::FirstEndingRightOf(std::span<const TSpan> spans, Integer x)
{
    return std::upper_bound(spans.begin(), spans.end(), x, [](Integer left, const TSpan& s) { return left < s.second; });
}

// The bands [first, last) replaced by those `middle` adds, the band above and the one below made
// again with them, as the first and the last may now have the same spans as those.  The bands
// further off stay where they are: a region no other shares changes only where it changes.
template <class Middle>
void TRegion::Splice(size_t first, size_t last, Middle middle)
{
    const std::vector<TBand>& bands = Bands();
    const size_t from = first > 0 ? first - 1 : 0, to = std::min(last + 1, bands.size());
    TRegion made;
    if (first > 0) made.AddBand(bands[from].Top, bands[from].Bottom, SpansOf(bands[from]));
    middle(made);
    if (last < bands.size()) made.AddBand(bands[last].Top, bands[last].Bottom, SpansOf(bands[last]));
    if (from == 0 && to == bands.size()) {
        *this = std::move(made);
        return;
    }
    // the bands made hold their spans after the others', those of the bands they replace perhaps
    // no band's any more
    TShape& shape = Own();
    for (size_t k = from; k < to; ++k) shape.Unused += shape.Bands[k].End - shape.Bands[k].First;
    std::vector<TBand> placed = made.Bands();
    for (TBand& band : placed) {
        band.First += shape.Spans.size();
        band.End += shape.Spans.size();
    }
    shape.Spans.insert(shape.Spans.end(), made.AllSpans().begin(), made.AllSpans().end());
    ReplaceRange(shape.Bands, from, to, placed);
    Compact(shape);
}

// The rectangle taken out of the bands of its rows, when it meets one of their spans.
void TRegion::Subtract(const TRect& r)
{
    if (!Intersects(r)) return;
    const std::vector<TBand>& bands = Bands();
    const size_t first = FirstBelow(bands, r.Top), last = first + FirstFrom(std::span(bands).subspan(first), r.Bottom);
    Splice(first, last, [&](TRegion& out) {
        Spans cut;
        for (size_t k = first; k < last; ++k) out.AddBandOutside(bands[k], SpansOf(bands[k]), r, cut);
    });
}

// Found from the rectangle's sides: the spans left of it, the part of the one it cuts on its
// left, the parts of those reaching right of it.
void TRegion::AddBandOutside(const TBand& band, std::span<const TSpan> row, const TRect& r, std::vector<TSpan>& cut)
{
    const auto left = FirstEndingRightOf(row, r.Left);
    cut.assign(row.begin(), left);
    if (left != row.end() && left->first < r.Left) cut.push_back({left->first, r.Left});
    const auto right = std::upper_bound(left, row.end(), r.Right, [](Integer at, const TSpan& p) { return at < p.second; });
    for (auto s = right; s != row.end(); ++s) cut.push_back({std::max(s->first, r.Right), s->second});
    AddBand(band.Top, std::min(band.Bottom, r.Top), row);
    AddBand(std::max(band.Top, r.Top), std::min(band.Bottom, r.Bottom), cut);
    AddBand(std::max(band.Top, r.Bottom), band.Bottom, row);
}

void TRegion::Intersect(const TRect& r)
{
    if (IsEmpty()) return;
    TRect kept;
    if (!IntersectRect(kept, r, BoundingRect())) {
        FShape.reset();
        return;
    }
    if (kept == BoundingRect()) return;
    TShape& shape = Own();
    const size_t first = FirstBelow(shape.Bands, kept.Top);
    const size_t last = first + FirstFrom(std::span(shape.Bands).subspan(first), kept.Bottom);
    for (size_t k = 0; k < shape.Bands.size(); ++k)
        if (k < first || k >= last) shape.Unused += shape.Bands[k].End - shape.Bands[k].First;
    std::vector<TBand> bands;
    bool lastChanged = false;   // whether the band last kept changed
    for (size_t k = first; k < last; ++k) {
        TBand band = shape.Bands[k];
        const std::span<const TSpan> row = SpansOf(band);
        const auto from = FirstEndingRightOf(row, kept.Left);
        const auto to = std::lower_bound(from, row.end(), kept.Right, [](const TSpan& p, Integer right) { return p.first < right; });
        shape.Unused += row.size() - size_t(to - from);
        if (from == to) continue;
        band.First += size_t(from - row.begin());
        band.End = band.First + size_t(to - from);
        TSpan& left = shape.Spans[band.First];
        TSpan& right = shape.Spans[band.End - 1];
        // spans held by a band above as well are cut already: those at the rectangle's sides may
        // have changed
        const bool changed = band.First != shape.Bands[k].First || band.End != shape.Bands[k].End ||
                             left.first <= kept.Left || right.second >= kept.Right;
        left.first = std::max(left.first, kept.Left);
        right.second = std::min(right.second, kept.Right);
        band.Top = std::max(band.Top, kept.Top);
        band.Bottom = std::min(band.Bottom, kept.Bottom);
        // a band that changed may now hold the spans of the one above it
        if ((changed || lastChanged) && !bands.empty() && bands.back().Bottom == band.Top &&
            std::ranges::equal(SpansOf(bands.back()), SpansOf(band))) {
            bands.back().Bottom = band.Bottom;
            lastChanged = true;
            continue;
        }
        bands.push_back(band);
        lastChanged = changed;
    }
    if (bands.empty()) {
        FShape.reset();
        return;
    }
    shape.Bands = std::move(bands);
    Compact(shape);
}

void TRegion::Compact(TShape& shape)
{
    if (2 * shape.Unused <= shape.Spans.size() + 64) return;
    // each band's spans, or those of a band before it that held the same ones
    std::vector<TSpan> spans;
    std::unordered_map<size_t, size_t> moved;   // where the spans from each place went
    for (TBand& b : shape.Bands) {
        const auto [at, added] = moved.try_emplace(b.First, spans.size());
        if (added) spans.insert(spans.end(), shape.Spans.begin() + std::ptrdiff_t(b.First), shape.Spans.begin() + std::ptrdiff_t(b.End));
        b.End = at->second + (b.End - b.First);
        b.First = at->second;
    }
    shape.Spans = std::move(spans);
    shape.Unused = 0;
}

TRegion TRegion::Within(const TRect& r) const
{
    TRegion out;
    TRect kept;
    if (!IntersectRect(kept, r, BoundingRect())) return out;
    if (kept == BoundingRect()) return *this;
    Spans cut;
    for (size_t k = FirstBelow(Bands(), r.Top); k < Bands().size() && Bands()[k].Top < r.Bottom; ++k) {
        const TBand& b = Bands()[k];
        const std::span<const TSpan> row = SpansOf(b);
        cut.clear();
        for (auto s = FirstEndingRightOf(row, r.Left); s != row.end() && s->first < r.Right; ++s)
            cut.push_back({std::max(s->first, r.Left), std::min(s->second, r.Right)});
        out.AddBand(std::max(b.Top, r.Top), std::min(b.Bottom, r.Bottom), cut);
    }
    return out;
}

// The bands above and below the rectangle's rows whole; within them, the spans' parts left and
// right of it.
TRegion TRegion::Outside(const TRect& r) const
{
    if (r.IsEmpty()) return *this;
    TRegion out;
    const size_t first = FirstBelow(Bands(), r.Top), last = first + FirstFrom(std::span(Bands()).subspan(first), r.Bottom);
    for (size_t k = 0; k < first; ++k) out.AddBand(Bands()[k].Top, Bands()[k].Bottom, SpansOf(Bands()[k]));
    Spans cut;
    for (size_t k = first; k < last; ++k) out.AddBandOutside(Bands()[k], SpansOf(Bands()[k]), r, cut);
    for (size_t k = last; k < Bands().size(); ++k) out.AddBand(Bands()[k].Top, Bands()[k].Bottom, SpansOf(Bands()[k]));
    return out;
}

// The two regions' bands walked down at once, a band of the result between each two of their
// edges.  A union, an exclusive or and a difference change only the rows of the other region:
// this region's bands elsewhere are copied as they are.  An intersection takes only the rows of
// both.
void TRegion::Combine(const TRegion& other, int op)
{
    if (op == RGN_COPY) {
        *this = other;
        return;
    }
    if (&other == this) {
        const TRegion same = other;
        Combine(same, op);
        return;
    }
    if (other.Kind() == SIMPLEREGION && (op == RGN_DIFF || op == RGN_AND))
        return op == RGN_DIFF ? Subtract(other.BoundingRect()) : Intersect(other.BoundingRect());
    const std::vector<TBand>& bands = Bands();
    const std::vector<TBand>& b = other.Bands();
    if (b.empty() && op != RGN_AND) return;
    size_t first = 0, last = bands.size();
    if (op != RGN_AND) {
        first = FirstBelow(bands, b.front().Top);
        last = first + FirstFrom(std::span(bands).subspan(first), b.back().Bottom);
    }
    const std::span<const TBand> a = std::span(bands).subspan(first, last - first);
    const bool otherAlone = op == RGN_OR || op == RGN_XOR;   // the other's rows count where this has none
    Splice(first, last, [&](TRegion& out) {
        size_t i = 0, j = 0;
        if (!otherAlone && !a.empty()) j = FirstBelow(b, a.front().Top);
        if (op == RGN_AND && !b.empty()) i = FirstBelow(a, b.front().Top);
        Spans combined;
        // the last few rows of the two taken together, by their spans (none where a region has
        // none there), with the band of what they gave: rows of spans held by several bands (the
        // rows of a grid) are taken together once
        constexpr size_t None = SIZE_MAX;
        struct TTaken {
            const TSpan *A = nullptr, *B = nullptr;
            size_t Band = None;
        };
        std::array<TTaken, 4> taken{};
        size_t latest = 0;
        Integer y = std::min(i < a.size() ? a[i].Top : INT32_MAX, j < b.size() ? b[j].Top : INT32_MAX);
        for (;;) {
            while (i < a.size() && a[i].Bottom <= y) ++i;
            while (j < b.size() && b[j].Bottom <= y) ++j;
            if (i == a.size() && (j == b.size() || !otherAlone)) break;
            if (op == RGN_AND && j == b.size()) break;
            const bool inA = i < a.size() && a[i].Top <= y, inB = j < b.size() && b[j].Top <= y;
            Integer next = INT32_MAX;
            if (i < a.size()) next = std::min(next, inA ? a[i].Bottom : a[i].Top);
            if (j < b.size()) next = std::min(next, inB ? b[j].Bottom : b[j].Top);
            const std::span<const TSpan> rowA = inA ? SpansOf(a[i]) : std::span<const TSpan>();
            const std::span<const TSpan> rowB = inB ? other.SpansOf(b[j]) : std::span<const TSpan>();
            if ((inA && inB) || (inA && op != RGN_AND) || (inB && otherAlone)) {
                const auto same = std::find_if(taken.begin(), taken.end(), [&](const TTaken& t) {
                    return t.A == rowA.data() && t.B == rowB.data() && (t.A || t.B);
                });
                if (same != taken.end()) {
                    if (same->Band != None) out.AddBandOf(y, next, same->Band);
                } else {
                    std::span<const TSpan> spans = inA ? rowA : rowB;
                    if (inA && inB) {
                        combined.clear();
                        CombineSpans(rowA, rowB, op, combined);
                        spans = combined;
                    }
                    out.AddBand(y, next, spans);
                    taken[latest++ % taken.size()] = {rowA.data(), rowB.data(), spans.empty() ? None : out.BandCount() - 1};
                }
            }
            y = next;
        }
    });
}

bool operator==(const TRegion& a, const TRegion& b)
{
    if (a.FShape == b.FShape) return true;
    const std::vector<TRegion::TBand>&ab = a.Bands(), &bb = b.Bands();
    if (ab.size() != bb.size()) return false;
    for (size_t i = 0; i < ab.size(); ++i)
        if (ab[i].Top != bb[i].Top || ab[i].Bottom != bb[i].Bottom || !std::ranges::equal(a.SpansOf(ab[i]), b.SpansOf(bb[i])))
            return false;
    return true;
}

// ---------------------------------------------------------------- handle-level calls

HRGN CreateRectRgn(Integer l, Integer t, Integer r, Integer b)
{
    return new TRegion(Rect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)));
}
HRGN CreateRectRgnIndirect(const TRect& r) { return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom); }
HRGN CreateEllipticRgn(Integer l, Integer t, Integer r, Integer b) { return new TRegion(TRegion::Ellipse({l, t, r, b})); }
HRGN CreateRoundRectRgn(Integer l, Integer t, Integer r, Integer b, Integer width, Integer height)
{
    const TRect box = Rect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    return new TRegion(TRegion::RoundRect(box, width, height));
}
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode)
{
    return new TRegion(TRegion::Polygon(std::vector<TPoint>(points, points + count), fillMode == 2));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    if (!dest || !src1 || (mode != RGN_COPY && !src2) || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    TRegion r = *src1;
    if (mode != RGN_COPY) r.Combine(*src2, mode);
    *dest = std::move(r);
    return dest->Kind();
}

int OffsetRgn(HRGN rgn, Integer dx, Integer dy)
{
    if (!rgn) return ERROR;
    rgn->Offset(dx, dy);
    return rgn->Kind();
}

int GetRgnBox(HRGN rgn, TRect* r)
{
    if (!rgn || !r) return ERROR;
    *r = rgn->BoundingRect();
    return rgn->Kind();
}

bool PtInRegion(HRGN rgn, Integer x, Integer y) { return rgn && rgn->Contains(x, y); }
bool RectInRegion(HRGN rgn, const TRect* r) { return rgn && r && rgn->Intersects(*r); }
bool EqualRgn(HRGN a, HRGN b) { return a && b && *a == *b; }
bool DeleteObject(HRGN rgn)
{
    delete rgn;
    return rgn != nullptr;
}
