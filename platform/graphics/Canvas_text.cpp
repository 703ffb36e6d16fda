// Text on the canvas: its font at the device's size, its letters placed as the device draws them
// (turned, spaced, fitted to given advances, at several pixels a unit), measured and painted.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas_internal.h"
#include "platform/graphics/Raster.h"

namespace {
// Where each letter of a text starts, the letters `extra` pixels further apart each, then the
// text's width: device units, cut to the device coordinates.
std::vector<Integer> LetterStarts(const TFontSpec& font, const String& text, int extra)
{
    std::vector<Integer> starts{0};
    const std::vector<Integer> widths = FontEngine().PartialWidths(font, text);
    for (size_t i = 0; i < widths.size(); ++i) starts.push_back(DeviceCoordinate(widths[i] + Int64{extra} * Int64(i + 1)));
    return starts;
}

// The unrotated box of a text `width` wide drawn from `ref` as `align` says: its top-left corner is
// where the text starts, turned with it around the reference point.
TRect TextBox(const TFontSpec& font, Integer width, TPoint ref, int align)
{
    const TFontMetrics m = FontEngine().Metrics(font);
    const double ox = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    const double oy = (align & TA_BASELINE) == TA_BASELINE ? -m.Ascent : (align & TA_BOTTOM) ? -m.Height : 0;
    const double angle = font.Orientation * M_PI / 1800.0;
    const double c = std::cos(angle), s = std::sin(angle);
    return Bounds(DeviceCoordinate(ref.X + std::llround(ox * c + oy * s)),
                  DeviceCoordinate(ref.Y + std::llround(-ox * s + oy * c)), width, m.Height);
}
}  // namespace

namespace CanvasShared {
std::vector<TTextMask> PlaceText(const TFontSpec& font, const String& text, TPoint ref, int align, int charExtra,
                                 const TRect& visible, TRect& box, const std::vector<Integer>* layout)
{
    TFontEngine& engine = FontEngine();
    const Integer width = DeviceCoordinate(layout ? layout->back() : engine.TextWidth(font, text) + Int64(charExtra) * text.Length());
    box = TextBox(font, width, ref, align);
    const TPoint origin = box.TopLeft();
    const double angle = font.Orientation * M_PI / 1800.0;
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<TTextMask> masks;
    // the run `advance` along the text rendered where it lies
    auto place = [&](const String& run, Integer advance) {
        const TPoint runAt{DeviceCoordinate(origin.X + std::llround(advance * c)),
                           DeviceCoordinate(origin.Y - std::llround(advance * s))};
        TRect runVisible = visible;
        OffsetRect(runVisible, -runAt.X, -runAt.Y);
        TGlyphMask mask = engine.Render(font, run, runVisible);
        const TPoint at{runAt.X + mask.OriginX, runAt.Y + mask.OriginY};
        masks.push_back({std::move(mask), at});
    };
    if (!layout && charExtra == 0) {
        place(text, 0);
        return masks;
    }
    // letter by letter, each where the layout or its advance and the extra spacing put it
    const std::vector<Integer> starts = layout ? std::vector<Integer>() : LetterStarts(font, text, charExtra);
    const std::vector<Integer>& places = layout ? *layout : starts;
    masks.reserve(size_t(text.Length()));
    String letter = String::FromChar(u' ');
    for (size_t i = 0; i < size_t(text.Length()); ++i) {
        letter[1] = text.u16()[i];
        place(letter, places[i]);
    }
    return masks;
}
}  // namespace CanvasShared

namespace {
// The mask with each of its pixels a block of ratio x ratio, as runs.
TGlyphMask Enlarged(const TGlyphMask& mask, Integer ratio)
{
    TGlyphMask large{mask.Width * ratio, mask.Height * ratio, mask.OriginX * ratio, mask.OriginY * ratio, {}, {}, {}};
    large.RowRuns.push_back(0);
    for (Integer y = 0; y < large.Height; ++y) {
        mask.ForEachRun(y / ratio, [&](Integer first, Integer end) { large.Runs.push_back({first * ratio, end * ratio}); });
        large.RowRuns.push_back(large.Runs.size());
    }
    return large;
}

// A letter's mask at the device's pixels made to take the columns its mask `unit` at one pixel per
// unit takes, each of those `ratio` columns: its columns spread over them, each set column setting
// the columns it falls on (a wider mask's neighbouring columns merge, a narrower one's repeat).
TTextMask FittedTo(const TTextMask& letter, const TTextMask& unit, Integer ratio)
{
    const TGlyphMask& m = letter.Mask;
    const Integer width = unit.Mask.Width * ratio;
    if (m.Width == 0 || width == 0) return letter;
    TGlyphMask fitted{width, m.Height, m.OriginX, m.OriginY, {}, {}, {}};
    fitted.Bits.resize(size_t(width) * m.Height);
    for (Integer x = 0; x < m.Width; ++x) {
        const Integer from = x * width / m.Width, to = std::max(from + 1, (x + 1) * width / m.Width);
        for (Integer y = 0; y < m.Height; ++y)
            if (m.Bits[size_t(y) * m.Width + x])
                for (Integer k = from; k < to; ++k) fitted.Bits[size_t(y) * width + k] = 1;
    }
    return {std::move(fitted), {unit.At.X * ratio, letter.At.Y}};
}

// The places a text's line puts between its letters at the device's size and, times the ratio, at
// one pixel per unit, paired, each increasing: a column of the line drawn at the device's size
// goes where the same place lies in the line at one pixel per unit, in proportion between the two
// places around it (beyond the ends, as far past the end as it lies).  The line at one pixel per
// unit may be stretched: its places then lie `stretch` times as far along.
class TLineMap {
public:
    TLineMap(const TFontSpec& font, const TFontSpec& unitFont, const String& text, Integer ratio, double stretch)
    {
        TFontEngine& engine = FontEngine();
        const double along = ratio * stretch;
        std::vector<std::pair<Int64, Int64>> places{
            {0, 0}, {std::llround(along * engine.TextWidth(unitFont, text)), engine.TextWidth(font, text)}};
        // at one pixel per unit the two lines are one: its ends place every letter.  The unit line
        // is measured first, as a text given its advances has just been measured there.
        if (ratio > 1) {
            const std::vector<Integer> units = engine.PartialWidths(unitFont, text), device = engine.PartialWidths(font, text);
            for (size_t i = 0; i < device.size() && i < units.size(); ++i) places.push_back({std::llround(along * units[i]), device[i]});
        }
        std::sort(places.begin(), places.end());
        for (const auto& [unit, at] : places)
            if (FUnits.empty() || (unit > FUnits.back() && at > FDevice.back())) {
                FUnits.push_back(unit);
                FDevice.push_back(at);
            }
    }
    Int64 ToUnits(Int64 x) const { return Along(FDevice, FUnits, x); }
    Int64 ToDevice(Int64 x) const { return Along(FUnits, FDevice, x); }

private:
    static Int64 Along(const std::vector<Int64>& from, const std::vector<Int64>& to, Int64 x)
    {
        const size_t next = size_t(std::upper_bound(from.begin(), from.end(), x) - from.begin());
        if (next == 0) return to.front() + (x - from.front());
        if (next == from.size()) return to.back() + (x - from.back());
        const size_t k = next - 1;
        return to[k] + (x - from[k]) * (to[next] - to[k]) / (from[next] - from[k]);
    }
    std::vector<Int64> FDevice, FUnits;
};

// A line's mask drawn at the device's size from `left` made to take the columns the line takes at
// one pixel per unit: each run of set columns goes where the map puts its ends (a run taking at
// least a column), runs that come to meet joined.
TTextMask FittedTo(const TTextMask& line, Integer left, const TLineMap& map)
{
    const TGlyphMask& m = line.Mask;
    std::vector<std::pair<Int64, Int64>> runs;
    std::vector<size_t> rowRuns{0};
    for (Integer y = 0; y < m.Height; ++y) {
        const size_t rowStart = runs.size();
        m.ForEachRun(y, [&](Integer from, Integer to) {
            const Int64 start = map.ToUnits(Int64{line.At.X} + from - left);
            const Int64 end = std::max(start + 1, map.ToUnits(Int64{line.At.X} + to - left));
            if (runs.size() > rowStart && start <= runs.back().second) runs.back().second = std::max(runs.back().second, end);
            else runs.push_back({start, end});
        });
        rowRuns.push_back(runs.size());
    }
    if (runs.empty()) return {TGlyphMask{}, line.At};
    Int64 first = runs.front().first, last = runs.front().second;
    for (const auto& [start, end] : runs) {
        first = std::min(first, start);
        last = std::max(last, end);
    }
    TGlyphMask fitted{Integer(last - first), m.Height, 0, 0, {}, {}, {}};
    for (const auto& [start, end] : runs) fitted.Runs.push_back({Integer(start - first), Integer(end - first)});
    fitted.RowRuns = std::move(rowRuns);
    return {std::move(fitted), {DeviceCoordinate(left + first), line.At.Y}};
}

// The mask with each set pixel also set on the `reach` pixels to its right.
TGlyphMask Emboldened(const TGlyphMask& mask, Integer reach)
{
    TGlyphMask bold{mask.Width + reach, mask.Height, mask.OriginX, mask.OriginY, {}, {}, {}};
    bold.Bits.resize(size_t(bold.Width) * bold.Height);
    for (Integer y = 0; y < mask.Height; ++y) {
        const auto row = bold.Bits.begin() + ptrdiff_t(y) * bold.Width;
        mask.ForEachRun(y, [&](Integer first, Integer end) { std::fill(row + first, row + end + reach, Byte(1)); });
    }
    return bold;
}

// A line whose letters take their shapes and places from one another, drawn whole in `font` from
// `ref` as `align` says, in the order the line gives them.  Unturned, its columns then go where the
// same places of the line lie in `unitFont` at one pixel per unit, `ratio` pixels each, so that it
// takes the room it was measured to take there and is cut where it is cut there; that line
// stretched `stretch` times where given advances make it longer or shorter.  Its columns within
// `visible` are drawn, and those of letters that may reach into them; `box` receives its box, in
// whole units; bold letters are made bolder by a unit where `embolden`.
std::vector<TTextMask> PlaceLine(const TFontSpec& font, const TFontSpec& unitFont, const String& text, TPoint ref,
                                 int align, Integer ratio, double stretch, bool embolden, const TRect& visible, TRect& box)
{
    const TPoint unitRef{FloorDiv(ref.X, ratio), FloorDiv(ref.Y, ratio)};
    const Integer unitWidth = FontEngine().TextWidth(unitFont, text);
    box = PixelsOf(TextBox(unitFont, DeviceCoordinate(std::llround(stretch * unitWidth)), unitRef, align), ratio);
    if (font.Orientation != 0) {
        TRect turned;
        return PlaceText(font, text, ref, align, 0, visible, turned);
    }
    const TLineMap map(font, unitFont, text, ratio, stretch);
    const TFontMetrics fm = FontEngine().Metrics(font);
    const Integer margin = 2 * (fm.Height + fm.MaxCharWidth);
    TRect seen = visible;
    seen.Left = DeviceCoordinate(box.Left + map.ToDevice(Int64{visible.Left} - box.Left) - margin);
    seen.Right = DeviceCoordinate(box.Left + map.ToDevice(Int64{visible.Right} - box.Left) + margin);
    TRect drawn;
    std::vector<TTextMask> masks = PlaceText(font, text, {box.Left, ref.Y}, align & ~TA_CENTER, 0, seen, drawn);
    for (TTextMask& m : masks) {
        if (embolden) m.Mask = Emboldened(m.Mask, ratio);
        m = FittedTo(m, box.Left, map);
    }
    return masks;
}
}  // namespace

namespace CanvasShared {
// The outlines of a mask's pixels: closed polygons along the pixel edges that part set pixels
// from clear ones, in device units with corners at pixel corners, each going round with the set
// pixels on its right.  Filled by the alternate rule they cover exactly the set pixels.  They are
// found from the runs of set pixels, in a time that grows with those, not with the mask's area.
std::vector<std::vector<TPoint>> MaskOutlines(const TGlyphMask& mask, TPoint at)
{
    using TRuns = std::vector<std::pair<Integer, Integer>>;
    std::vector<TRuns> rows(size_t(mask.Height));
    for (Integer y = 0; y < mask.Height; ++y)
        mask.ForEachRun(y, [&](Integer first, Integer end) { rows[size_t(y)].push_back({first, end}); });
    // every edge between a set and a clear pixel, by its start corner: along each line between two
    // rows, where one of them is set and the other not (the upper row's bottom edges going left,
    // the lower row's top edges going right), then down the ends of the lower row's runs
    std::multimap<std::pair<Integer, Integer>, TPoint> edges;
    const TRuns none;
    for (Integer y = 0; y <= mask.Height; ++y) {
        const TRuns& above = y > 0 ? rows[size_t(y - 1)] : none;
        const TRuns& below = y < mask.Height ? rows[size_t(y)] : none;
        std::vector<Integer> ends;
        for (const TRuns* runs : {&above, &below})
            for (const auto& [first, end] : *runs) ends.insert(ends.end(), {first, end});
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        // whether a row is set from x on, its runs that end before x passed by
        auto set = [](const TRuns& runs, size_t& run, Integer x) {
            while (run < runs.size() && runs[run].second <= x) ++run;
            return run < runs.size() && runs[run].first <= x;
        };
        size_t upper = 0, lower = 0;
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const Integer from = ends[i], to = ends[i + 1];
            const bool up = set(above, upper, from), down = set(below, lower, from);
            if (up && !down) edges.insert({{to, y}, TPoint{from, y}});
            if (down && !up) edges.insert({{from, y}, TPoint{to, y}});
        }
        for (const auto& [first, end] : below) {
            edges.insert({{end, y}, TPoint{end, y + 1}});
            edges.insert({{first, y + 1}, TPoint{first, y}});
        }
    }
    std::vector<std::vector<TPoint>> outlines;
    while (!edges.empty()) {
        auto edge = edges.begin();
        const TPoint start{edge->first.first, edge->first.second};
        std::vector<TPoint> corners{start};
        TPoint p = start;
        while (edge != edges.end()) {
            const TPoint next = edge->second;
            edges.erase(edge);
            // a corner where the outline goes straight on is left out
            if (corners.size() >= 2) {
                const TPoint a = corners[corners.size() - 2], b = corners.back();
                if ((b.X - a.X) * (next.Y - b.Y) == (b.Y - a.Y) * (next.X - b.X)) corners.pop_back();
            }
            corners.push_back(next);
            p = next;
            if (p == start) break;
            edge = edges.find({p.X, p.Y});
        }
        corners.pop_back();   // the start again
        for (TPoint& c : corners) c = {c.X + at.X, c.Y + at.Y};
        outlines.push_back(std::move(corners));
    }
    return outlines;
}
}  // namespace CanvasShared

TFontSpec TCanvas::DeviceFont() { return ScaledFont(std::abs(ScaleY() * FState.PlaceSY)); }

bool TCanvas::DrawnLetterByLetter(const String& text)
{
    return std::none_of(text.u16().begin(), text.u16().end(), [](char16_t c) {
        return (c >= 0x0300 && c < 0x0370) || (c >= 0x0483 && c < 0x048A) || c >= 0x0590;
    });
}

// A line read right to left, or of both directions, has its places where the line puts them, not
// growing letter by letter: only the furthest of them tells how long the line was where its
// advances were taken.
double TCanvas::GivenLineStretch(const std::vector<Integer>& layout, const std::vector<Integer>& own, Integer width)
{
    if (layout.empty() || own.empty()) return 1;
    const Integer furthest = *std::max_element(layout.begin(), layout.end());
    const Integer ownFurthest = *std::max_element(own.begin(), own.end());
    if (furthest <= 0 || ownFurthest <= 0) return 1;
    return std::min(double(furthest) / ownFurthest, double(MaxDeviceCoordinate) / std::max<Integer>(1, width));
}

// The advances are lengths along the text: scaled by the mapping and placement as lengths across.
// Advances are whole units of the size they were taken at, rounded for that size's letters: drawn
// larger or smaller (a picture enlarged onto paper), each letter would stand off by up to the
// scale, and the words fall apart.  There the letters take the font's own advances at the size
// drawn, spread evenly so that the text still ends where its advances end.
std::vector<Integer> TCanvas::GivenTextLayout(const TCanvasOp& op) const
{
    std::vector<Integer> layout;
    if (op.Kind != TCanvasOp::opText || op.Advances.empty() || op.Advances.size() != size_t(op.Text.Length()))
        return layout;
    const TPoint ref = op.Points[0];
    const Integer start = ToDevice(ref).X;
    Int64 along = 0;
    layout.push_back(0);
    for (const Integer advance : op.Advances) {
        along = std::clamp<Int64>(along + advance, -MaxDeviceCoordinate, MaxDeviceCoordinate);
        const TPoint end = Bounds(ref.X, ref.Y, static_cast<Integer>(along), 0).BottomRight();
        layout.push_back(DeviceCoordinate(std::abs(Int64(ToDevice(end).X) - start)));
    }
    const double scale = std::abs(ScaleX() * FState.PlaceSX) / FRatio;
    if (std::abs(scale - 1) < 1e-9 || !DrawnLetterByLetter(op.Text)) return layout;
    const TFontSpec font = ScaledFont(std::abs(ScaleY() * FState.PlaceSY));
    const std::vector<Integer> own = FontEngine().PartialWidths(font, op.Text);
    if (own.size() != op.Advances.size() || own.back() <= 0) return layout;
    const double spread = double(layout.back()) / own.back();
    for (size_t i = 0; i < own.size(); ++i) layout[i + 1] = static_cast<Integer>(std::lround(own[i] * spread));
    return layout;
}

TFontSpec TCanvas::ScaledFont(double scale) const
{
    TFontSpec s;
    s.Name = FFont.Name();
    // font heights are logical units, scaled by the mapping like any other length, up to the
    // largest height a font takes
    s.Height = static_cast<Integer>(std::lround(std::clamp(FFont.Height() * scale, -double(MaxFontHeight), double(MaxFontHeight))));
    if (s.Height == 0) s.Height = FFont.Height() < 0 ? -1 : 1;
    s.Style = FFont.Style();
    // whole turns left out: the same angle, in a number the device can turn the other way
    s.Orientation = FFont.Orientation() % 3600;
    s.Pitch = FFont.Pitch();
    s.Charset = FFont.Charset();
    return s;
}

TTextMetric TCanvas::GetTextMetrics()
{
    return Guarded([&]() -> TTextMetric {
        TFontMetrics m = FontEngine().Metrics(DeviceFont());
        double scale = std::abs(ScaleY() * FState.PlaceSY);
        auto logical = [&](Integer v) { return static_cast<Integer>(std::lround(v / scale)); };
        TTextMetric t;
        t.tmHeight = logical(m.Height);
        t.tmAscent = logical(m.Ascent);
        t.tmDescent = logical(m.Descent);
        t.tmInternalLeading = logical(m.InternalLeading);
        t.tmExternalLeading = logical(m.ExternalLeading);
        t.tmAveCharWidth = logical(m.AveCharWidth);
        t.tmMaxCharWidth = logical(m.MaxCharWidth);
        t.tmWeight = m.Weight;
        t.tmItalic = FFont.Style().Contains(TFontStyle::fsItalic);
        t.tmUnderlined = FFont.Style().Contains(TFontStyle::fsUnderline);
        t.tmStruckOut = FFont.Style().Contains(TFontStyle::fsStrikeOut);
        // low bit set means variable pitch, as the platform has it; TMPF_TRUETYPE for outline fonts
        t.tmPitchAndFamily = (m.FixedPitch ? 0 : 1) | (m.TrueType ? TMPF_TRUETYPE : 0);
        t.tmCharSet = FFont.Charset();
        return t;
    });
}

void TCanvas::TextOut(Integer x, Integer y, const String& text)
{
    Guarded([&] {
        Realize();
        ExtTextOut(x, y, 0, nullptr, text);
        if (!(FState.TextAlign & TA_UPDATECP)) FPenPos = Bounds(x, y, TextWidth(text), 0).BottomRight();
    });
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const String& text)
{
    Guarded([&] {
        Realize();
        int options = ETO_CLIPPED | (FBrush.Style() != TBrushStyle::bsClear ? ETO_OPAQUE : 0);
        ExtTextOut(x, y, options, &r, text);
    });
}

void TCanvas::ExtTextOut(Integer x, Integer y, int options, const TRect* r, const String& text)
{
    Guarded([&] {
        TCanvasOp op{.Kind = TCanvasOp::opText, .Points = {{x, y}}, .Param1 = options, .Text = text};
        if (FState.TextAlign & TA_UPDATECP) op.Points[0] = FPenPos;
        if (r) op.Rect = *r;
        else op.Param1 &= ~(ETO_OPAQUE | ETO_CLIPPED);
        Run(op);
        if (FState.TextAlign & TA_UPDATECP) FPenPos = Bounds(FPenPos.X, FPenPos.Y, TextWidth(text), 0).BottomRight();
    });
}

TCanvas::TTextMeasures TCanvas::TextMeasures()
{
    return Guarded([&]() -> TTextMeasures {
        return {DeviceFont(), std::abs(ScaleX() * FState.PlaceSX), FState.CharExtra};
    });
}

TSize TCanvas::TextExtent(const String& text)
{
    return Guarded([&]() -> TSize {
        const double sy = std::abs(ScaleY() * FState.PlaceSY);
        const Integer h = FontEngine().Metrics(DeviceFont()).Height;
        return {TextWidth(text), Saturated(std::llround(h / sy))};
    });
}

Integer TCanvas::TextWidth(const String& text)
{
    return Guarded([&]() -> Integer {
        const TTextMeasures measures = TextMeasures();
        const Int64 w = FontEngine().TextWidth(measures.Font, text) + Int64{measures.CharExtra} * text.Length();
        return Saturated(std::llround(w / measures.Scale));
    });
}

std::vector<Integer> TCanvas::PartialExtents(const String& text)
{
    return Guarded([&]() -> std::vector<Integer> {
        const TTextMeasures measures = TextMeasures();
        std::vector<Integer> extents = FontEngine().PartialWidths(measures.Font, text);
        for (size_t i = 0; i < extents.size(); ++i) {
            const Int64 w = extents[i] + Int64{measures.CharExtra} * Int64(i + 1);
            extents[i] = Saturated(std::llround(w / measures.Scale));
        }
        return extents;
    });
}

void TCanvas::RenderText(const TCanvasOp& op, const TPixelBuffer& buf)
{
    const TFontSpec fontSpec = DeviceFont();
    TRect clipTo = Rect(0, 0, buf.Width, buf.Height);
    TRect optRect = LPtoDP(op.Rect);
    if (op.Param1 & ETO_CLIPPED) IntersectRect(clipTo, clipTo, optRect);
    const TPoint ref = ToDevice(op.Points[0]);
    // the parts of row y from `left` to `right` that the text may paint: within clipTo, the clip
    // and the visible region
    TSpans spans, scratch;
    auto reached = [&](Integer y, Integer left, Integer right) -> const TSpans& {
        if (y < clipTo.Top || y >= clipTo.Bottom) left = right;
        ReachedSpans(y, std::max(left, clipTo.Left), std::min(right, clipTo.Right), spans, scratch);
        return spans;
    };
    const Cardinal bg = raster::ToPixel(ColorToRGB(FState.BkColor));
    auto fill = [&](const TRect& opaque) {
        for (Integer y = std::max(opaque.Top, clipTo.Top); y < std::min(opaque.Bottom, clipTo.Bottom); ++y)
            for (auto [left, right] : reached(y, opaque.Left, opaque.Right)) std::fill(buf.Row(y) + left, buf.Row(y) + right, bg);
    };
    const TFontSpec unitFont = FRatio > 1 ? ScaledFont(std::abs(ScaleY() * FState.PlaceSY) / FRatio) : fontSpec;
    const TPoint unitRef{FloorDiv(ref.X, FRatio), FloorDiv(ref.Y, FRatio)};
    const bool bitmapUnits = FRatio > 1 && !FontEngine().Metrics(unitFont).TrueType;
    // A text whose letters and box lie in rows the canvas does not paint is neither laid out nor
    // measured: a long text drawn line by line costs the lines seen.  Its opaque rectangle is filled.
    const std::optional<std::pair<Int64, Int64>> rows =
        TextRows(op.Text, bitmapUnits ? unitFont : fontSpec, bitmapUnits ? unitRef.Y : ref.Y, bitmapUnits ? FRatio : 1,
                 unitFont, unitRef.Y);
    if (rows && !PaintsRows(*rows, clipTo, buf)) {
        if (!(op.Param1 & ETO_OPAQUE)) return;
        fill(optRect);
        FDevice->Changed(optRect);
        return;
    }
    TRect box;
    std::vector<TTextMask> masks;
    // a text given its advances puts its letters where they say, whatever the font's own: in the
    // buffer's pixels here, in whole units of the device below
    std::vector<Integer> given = GivenTextLayout(op), unitGiven, own;
    for (const Integer x : given) unitGiven.push_back((x + FRatio / 2) / FRatio);
    if (!given.empty()) own = FontEngine().PartialWidths(unitFont, op.Text);
    // where the advances are the font's own (a picture played at its size), the text is drawn
    // whole, as it was recorded
    if (!given.empty() && FState.CharExtra == 0 && std::equal(own.begin(), own.end(), unitGiven.begin() + 1, unitGiven.end())) {
        given.clear();
        unitGiven.clear();
    }
    const std::vector<Integer>* givenLayout = given.empty() ? nullptr : FRatio > 1 ? &unitGiven : &given;
    const bool lettersApart = DrawnLetterByLetter(op.Text);
    // a line drawn whole given its advances (a picture played larger or smaller) reaches as far as
    // they reach
    const bool givenLine = givenLayout && !lettersApart;
    const double stretch =
        givenLine ? GivenLineStretch(unitGiven, own, DeviceCoordinate(Int64{FRatio} * FontEngine().TextWidth(unitFont, op.Text)))
                  : 1;
    const TFontMetrics fm = FontEngine().Metrics(fontSpec);
    // bold letters drawn bold at one pixel per unit and thin at the device's size are made bold
    const bool embolden = FRatio > 1 && fm.ThinBold && !FontEngine().Metrics(unitFont).ThinBold;
    if (bitmapUnits) {
        // A bitmap font has letters of its own sizes only: on a device of several pixels per unit
        // they are drawn as on a device of one pixel per unit, each pixel a block of the device's.
        const TRect units = UnitsCovering(clipTo, FRatio);
        masks = givenLine ? PlaceLine(unitFont, unitFont, op.Text, unitRef, FState.TextAlign, 1, stretch, false, units, box)
                          : PlaceText(unitFont, op.Text, unitRef, FState.TextAlign, FState.CharExtra, units, box, givenLayout);
        box = PixelsOf(box, FRatio);
        for (TTextMask& m : masks) {
            m.Mask = Enlarged(m.Mask, FRatio);
            m.At = PixelsOf(m.At, FRatio);
        }
    } else if (op.Text.IsEmpty() || (FRatio == 1 && !givenLine)) {
        masks = PlaceText(fontSpec, op.Text, ref, FState.TextAlign, FState.CharExtra, clipTo, box, givenLayout);
    } else if (givenLine || (!lettersApart && FState.CharExtra == 0)) {
        masks = PlaceLine(fontSpec, unitFont, op.Text, ref, FState.TextAlign, FRatio, stretch, embolden, clipTo, box);
    } else {
        // An outline font's letters take the columns they take on a device of one pixel per unit,
        // so that a text takes the room it was measured to take and is cut where it is cut there.
        const std::vector<Integer> unitLayout = givenLayout ? unitGiven : LetterStarts(unitFont, op.Text, FState.CharExtra);
        std::vector<Integer> layout{0};
        for (size_t i = 1; i < unitLayout.size(); ++i) layout.push_back(DeviceCoordinate(Int64{FRatio} * unitLayout[i]));
        // whole letters, to know their columns; the clip cuts them when they are drawn.  Letters of
        // more than 256 pixels are not fitted: a pixel is nothing to them, and rendering them whole
        // around a small clip would cost far more than the clip.  Nor are turned letters.
        const bool fit = fontSpec.Orientation == 0 && fm.Height <= 256;
        TRect letters = clipTo;
        if (fit) InflateRect(letters, 2 * (fm.Height + fm.MaxCharWidth), 2 * fm.Height);
        masks = PlaceText(fontSpec, op.Text, ref, FState.TextAlign, FState.CharExtra, letters, box, &layout);
        if (embolden)
            for (TTextMask& m : masks) m.Mask = Emboldened(m.Mask, FRatio);
        if (fit) {
            TRect unitBox;
            const std::vector<TTextMask> unitMasks = PlaceText(unitFont, op.Text, unitRef, FState.TextAlign,
                                                               FState.CharExtra, UnitsCovering(letters, FRatio),
                                                               unitBox, &unitLayout);
            for (size_t i = 0; i < masks.size(); ++i) masks[i] = FittedTo(masks[i], unitMasks[i], FRatio);
            box = PixelsOf(unitBox, FRatio);
        }
    }
    TRect opaque;
    if (op.Param1 & ETO_OPAQUE) opaque = optRect;
    else if (FState.BkMode == OPAQUE && fontSpec.Orientation == 0) opaque = box;
    fill(opaque);
    const Cardinal fg = raster::ToPixel(ColorToRGB(FState.TextColor));
    TRect touched;
    UnionRect(touched, box, opaque);
    for (const TTextMask& m : masks) {
        for (Integer y = std::max(0, clipTo.Top - m.At.Y); y < std::min(m.Mask.Height, clipTo.Bottom - m.At.Y); ++y) {
            Cardinal* row = buf.Row(m.At.Y + y);
            // the letters' runs where they meet the parts reached, both left to right
            const TSpans& parts = reached(m.At.Y + y, m.At.X, m.At.X + m.Mask.Width);
            auto part = parts.begin();
            m.Mask.ForEachRun(y, [&](Integer first, Integer end) {
                first += m.At.X;
                end += m.At.X;
                while (part != parts.end() && part->second <= first) ++part;
                for (auto p = part; p != parts.end() && p->first < end; ++p)
                    std::fill(row + std::max(first, p->first), row + std::min(end, p->second), fg);
            });
        }
        UnionRect(touched, touched, Bounds(m.At.X, m.At.Y, m.Mask.Width, m.Mask.Height));
    }
    FDevice->Changed(touched);
}

// The rows of pixels a text may paint, its letters and the box an opaque background fills, as far
// as the font engine tells without laying it out: `font` drawn from row `refY` in units of `ratio`
// pixels each; at several pixels a unit, the box is the unit font's from `unitRefY`.
std::optional<std::pair<Int64, Int64>> TCanvas::TextRows(const String& text, const TFontSpec& font, Int64 refY,
                                                          Integer ratio, const TFontSpec& unitFont, Int64 unitRefY) const
{
    if (font.Orientation != 0) return std::nullopt;
    const std::optional<std::pair<Integer, Integer>> reached = FontEngine().RowsReached(font, text);
    if (!reached) return std::nullopt;
    // the text's top as PlaceText finds it, and its box below it
    auto top = [&](const TFontMetrics& m, Int64 y) {
        const int align = FState.TextAlign;
        const Int64 dy = (align & TA_BASELINE) == TA_BASELINE ? -m.Ascent : (align & TA_BOTTOM) ? -m.Height : 0;
        return Int64{DeviceCoordinate(y + dy)};
    };
    const TFontMetrics m = FontEngine().Metrics(font);
    const Int64 at = top(m, refY);
    std::pair<Int64, Int64> rows{(at + std::min<Int64>(0, reached->first)) * ratio,
                                 (at + std::max<Int64>(m.Height, reached->second)) * ratio};
    if (FRatio > 1) {
        const TFontMetrics unit = FontEngine().Metrics(unitFont);
        const Int64 unitTop = top(unit, unitRefY);
        rows = {std::min(rows.first, unitTop * FRatio), std::max(rows.second, (unitTop + unit.Height) * FRatio)};
    }
    return rows;
}

// Whether a drawing confined to the rows [first, second) may paint a pixel: rows within clipTo and
// the bounds of the clip and the visible region.
bool TCanvas::PaintsRows(const std::pair<Int64, Int64>& rows, const TRect& clipTo, const TPixelBuffer& buf) const
{
    TRect painted;
    return IntersectRect(painted, clipTo, ClipBounds(buf)) && rows.first < painted.Bottom && rows.second > painted.Top;
}
