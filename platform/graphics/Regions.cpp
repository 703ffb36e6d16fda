#include "platform/graphics/Regions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/graphics/Raster.h"

namespace {
using Spans = std::vector<std::pair<Integer, Integer>>;

// The spans of `op` on two rows of sorted, disjoint spans, in one pass over both: at each end of
// a span the row's inside changes.
Spans CombineSpans(const Spans& a, const Spans& b, int op)
{
    // the ends of a row's spans in order: an odd count passed means inside a span
    auto end = [](const Spans& s, size_t k) { return k % 2 ? s[k / 2].second : s[k / 2].first; };
    const size_t endsA = 2 * a.size(), endsB = 2 * b.size();
    Spans out;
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
    return out;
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

TRegion::TRegion(const TRect& r)
{
    if (!r.IsEmpty()) FBands.push_back({r.Top, r.Bottom, {{r.Left, r.Right}}});
}

void TRegion::AddSpan(Integer y, Integer left, Integer right)
{
    if (right <= left) return;
    if (FBands.empty() || FBands.back().Top != y) FBands.push_back({y, y + 1, {}});
    FBands.back().Spans.push_back({left, right});
}

TRegion TRegion::Ellipse(const TRect& box)
{
    TRegion r;
    for (Integer y = box.Top; y < box.Bottom; ++y) {
        auto [l, rt] = raster::EllipseRow(box, y);
        r.AddSpan(y, l, rt);
    }
    r.Normalize();
    return r;
}

TRegion TRegion::RoundRect(const TRect& box, Integer cw, Integer ch)
{
    TRegion r;
    for (Integer y = box.Top; y < box.Bottom; ++y) {
        auto [l, rt] = raster::RoundRectRow(box, std::abs(cw), std::abs(ch), y);
        r.AddSpan(y, l, rt);
    }
    r.Normalize();
    return r;
}

TRegion TRegion::Polygon(const std::vector<TPoint>& points, bool winding)
{
    TRegion r;
    raster::PolygonSpans(points, winding, [&](Integer y, Integer l, Integer rt) { r.AddSpan(y, l, rt); });
    for (auto& b : r.FBands) b.Spans = CombineSpans(b.Spans, {}, RGN_OR);
    r.Normalize();
    return r;
}

// A sweep down the rectangles' edges: between two edges, the spans of the rectangles open there.
TRegion TRegion::Union(const std::vector<TRect>& rects)
{
    struct Edge {
        Integer Y, Left, Right;
        int Delta;
    };
    std::vector<Edge> edges;
    std::vector<Integer> xs;
    for (const TRect& r : rects) {
        if (r.IsEmpty()) continue;
        edges.push_back({r.Top, r.Left, r.Right, 1});
        edges.push_back({r.Bottom, r.Left, r.Right, -1});
        xs.insert(xs.end(), {r.Left, r.Right});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y < b.Y; });
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    TCoverTree open(std::move(xs));
    TRegion region;
    Spans spans;
    for (size_t i = 0; i < edges.size();) {
        const Integer y = edges[i].Y;
        for (; i < edges.size() && edges[i].Y == y; ++i) open.Add(edges[i].Left, edges[i].Right, edges[i].Delta);
        if (i == edges.size()) break;
        open.Covered(spans);
        if (!spans.empty()) region.FBands.push_back({y, edges[i].Y, spans});
    }
    region.Normalize();
    return region;
}

void TRegion::Normalize()
{
    std::vector<Band> out;
    out.reserve(FBands.size());
    for (auto& b : FBands) {
        if (b.Spans.empty() || b.Bottom <= b.Top) continue;
        if (!out.empty() && out.back().Bottom == b.Top && out.back().Spans == b.Spans) out.back().Bottom = b.Bottom;
        else out.push_back(std::move(b));
    }
    FBands = std::move(out);
}

const std::vector<std::pair<Integer, Integer>>* TRegion::Row(Integer y) const
{
    // the last band starting at or above the row
    auto band = std::upper_bound(FBands.begin(), FBands.end(), y, [](Integer row, const Band& b) { return row < b.Top; });
    if (band == FBands.begin() || y >= (--band)->Bottom) return nullptr;
    return &band->Spans;
}

bool TRegion::Contains(Integer x, Integer y) const
{
    const Spans* s = Row(y);
    if (!s) return false;
    auto span = std::upper_bound(s->begin(), s->end(), x, [](Integer at, const std::pair<Integer, Integer>& p) { return at < p.first; });
    return span != s->begin() && x < (--span)->second;
}

bool TRegion::Intersects(const TRect& r) const
{
    TRegion t(r);
    t.Combine(*this, RGN_AND);
    return !t.IsEmpty();
}

TRect TRegion::BoundingRect() const
{
    if (FBands.empty()) return {};
    TRect r{FBands.front().Spans.front().first, FBands.front().Top, FBands.front().Spans.back().second,
            FBands.back().Bottom};
    for (auto& b : FBands) {
        r.Left = std::min(r.Left, b.Spans.front().first);
        r.Right = std::max(r.Right, b.Spans.back().second);
    }
    return r;
}

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> out;
    for (auto& b : FBands)
        for (auto& s : b.Spans) out.push_back({s.first, b.Top, s.second, b.Bottom});
    return out;
}

int TRegion::Kind() const
{
    if (FBands.empty()) return NULLREGION;
    return FBands.size() == 1 && FBands[0].Spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void TRegion::Offset(Integer dx, Integer dy)
{
    for (auto& b : FBands) {
        b.Top += dy;
        b.Bottom += dy;
        for (auto& s : b.Spans) {
            s.first += dx;
            s.second += dx;
        }
    }
}

void TRegion::Scale(Integer factor)
{
    for (auto& b : FBands) {
        b.Top *= factor;
        b.Bottom *= factor;
        for (auto& s : b.Spans) {
            s.first *= factor;
            s.second *= factor;
        }
    }
}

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
    // Bands wholly above or below the other region stay as they are (but in an intersection);
    // the others and the other region's are walked down at once, a band of the result between
    // each two of their edges.
    const std::vector<Band>& b = other.FBands;
    const Integer top = b.empty() ? INT32_MAX : b.front().Top, bottom = b.empty() ? INT32_MAX : b.back().Bottom;
    auto first = std::find_if(FBands.begin(), FBands.end(), [&](const Band& band) { return band.Bottom > top; });
    auto last = std::find_if(first, FBands.end(), [&](const Band& band) { return band.Top >= bottom; });
    static const Spans none;
    std::vector<Band> out;
    if (op != RGN_AND) std::move(FBands.begin(), first, std::back_inserter(out));
    auto i = first;
    size_t j = 0;
    Integer y = std::min(i != last ? i->Top : INT32_MAX, top);
    for (;;) {
        while (i != last && i->Bottom <= y) ++i;
        while (j < b.size() && b[j].Bottom <= y) ++j;
        if (i == last && j == b.size()) break;
        const bool inA = i != last && i->Top <= y, inB = j < b.size() && b[j].Top <= y;
        Integer next = INT32_MAX;
        if (i != last) next = std::min(next, inA ? i->Bottom : i->Top);
        if (j < b.size()) next = std::min(next, inB ? b[j].Bottom : b[j].Top);
        if (inA || inB) out.push_back({y, next, CombineSpans(inA ? i->Spans : none, inB ? b[j].Spans : none, op)});
        y = next;
    }
    if (op != RGN_AND) std::move(last, FBands.end(), std::back_inserter(out));
    FBands = std::move(out);
    Normalize();
}

bool operator==(const TRegion& a, const TRegion& b)
{
    if (a.FBands.size() != b.FBands.size()) return false;
    for (size_t i = 0; i < a.FBands.size(); ++i)
        if (a.FBands[i].Top != b.FBands[i].Top || a.FBands[i].Bottom != b.FBands[i].Bottom ||
            a.FBands[i].Spans != b.FBands[i].Spans)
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
    if (!dest || !src1 || (mode != RGN_COPY && !src2)) return ERROR;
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
