// Text measuring and rendering with Qt's fonts, without antialiasing.
#include <algorithm>
#include <bitset>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/backend/qt/QtSupport.h"
#include "platform/graphics/Raster.h"

namespace qtbackend {

namespace {

// Ascent and descent as the platform measures them: the font's Windows ascent and descent
// (OS/2 table) scaled to the em size and rounded; Qt's own values when the table is missing.
struct TVertical {
    int Ascent = 0, Descent = 0;
    double CellPerEm = 0;   // (ascent + descent) / em, 0 when unknown
};

TVertical Measure(const QFont& f);

// Reading the font's tables is slow: the answers are kept per font and size.
TVertical Vertical(const QFont& f)
{
    static std::map<QString, TVertical> cache;
    const QString key = f.key();
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Measure(f)).first;
    return it->second;
}

TVertical Measure(const QFont& f)
{
    TVertical v;
    QRawFont raw = QRawFont::fromFont(f);
    QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    auto u16 = [](const QByteArray& table, int at) { return (Byte(table[at]) << 8) | Byte(table[at + 1]); };
    // The OS/2 values are in the font's design units, which the head table gives (for fonts of
    // embedded bitmaps the toolkit answers the strike's pixel size instead).
    const double upem = head.size() >= 20 ? u16(head, 18) : 0;
    if (os2.size() >= 78 && upem > 0) {
        const int winAscent = u16(os2, 74), winDescent = u16(os2, 76);
        if (winAscent + winDescent > 0) {
            const double px = f.pixelSize();
            v.Ascent = static_cast<int>(std::lround(winAscent * px / upem));
            v.Descent = static_cast<int>(std::lround(winDescent * px / upem));
            v.CellPerEm = (winAscent + winDescent) / upem;
            return v;
        }
    }
    QFontMetrics fm(f);
    v.Ascent = fm.ascent();
    v.Descent = fm.descent();
    return v;
}

}  // namespace

QFont ToQFont(const TFontSpec& fontSpec);

namespace {

// The format of the pictures letters are drawn on to be measured or cut out: the toolkit's own,
// which it fills on the calling thread.  Fills of other formats it shares out among a pool of
// threads and waits for, every few rows of large or turned letters (which it fills as outlines).
constexpr QImage::Format TextPicture = QImage::Format_ARGB32_Premultiplied;

// The pixels a sample of letters covers, drawn in the font as text is drawn. A font above 256
// pixels is sampled at 256: the face draws its letters alike at every size that large, and a
// sample of the largest fonts would take hundreds of megabytes.
int Ink(QFont f)
{
    if (f.pixelSize() > 256)
        f.setPixelSize(256);
    const QString sample = "Hamburgefonstiv";
    const QFontMetrics fm(f);
    QImage img(fm.horizontalAdvance(sample) + fm.maxWidth() + 4, fm.height() + 4, TextPicture);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(2, 2 + fm.ascent(), sample);
    }
    int ink = 0;
    const int width = img.width(), height = img.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < width; ++x) ink += qAlpha(row[x]) >= 128;
    }
    return ink;
}

std::string FontKey(const TFontSpec& fontSpec)
{
    std::string key = fontSpec.Name.ToUtf8();
    for (const Integer part : {fontSpec.Height, fontSpec.Orientation, static_cast<Integer>(fontSpec.Pitch),
                               static_cast<Integer>(fontSpec.Charset)})
        key += '\n' + std::to_string(part);
    for (const TFontStyle style : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
        key += fontSpec.Style.Contains(style) ? '1' : '0';
    return key;
}

// The toolkit's font of a font as the device sees it.
QFont MadeFont(const TFontSpec& fontSpec)
{
    QFont f(QS(fontSpec.Name));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    f.setBold(fontSpec.Style.Contains(TFontStyle::fsBold));
    f.setItalic(fontSpec.Style.Contains(TFontStyle::fsItalic));
    f.setUnderline(fontSpec.Style.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(fontSpec.Style.Contains(TFontStyle::fsStrikeOut));
    if (fontSpec.Pitch == TFontPitch::fpFixed) f.setFixedPitch(true);
    // heights beyond any page (a damaged picture file) are limited
    constexpr int MaxPixels = 4000;
    if (fontSpec.Height < 0) {
        f.setPixelSize(std::clamp(-fontSpec.Height, 1, MaxPixels));   // character (em) height
    } else {
        // cell height: the em that makes ascent plus descent the height asked for
        const int h = std::clamp(fontSpec.Height, 1, MaxPixels);
        f.setPixelSize(h);
        TVertical v = Vertical(f);
        double perEm = v.CellPerEm > 0 ? v.CellPerEm : double(v.Ascent + v.Descent) / h;
        if (perEm > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(h / perEm))));
    }
    return f;
}

}  // namespace

// A text is measured and drawn in its font several times over, and the toolkit looks the font up
// among the installed faces again whenever no font of that size is held: the fonts made are held,
// up to a thousand of them (a file may name any number of sizes).
QFont ToQFont(const TFontSpec& fontSpec)
{
    static std::map<std::string, QFont> made;
    static std::mutex lock;
    const std::string key = FontKey(fontSpec);
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto known = made.find(key); known != made.end()) return known->second;
    if (made.size() >= 1024) made.clear();
    return made[key] = MadeFont(fontSpec);
}

namespace {

class TQtFontEngine : public TFontEngine {
public:
    // The fonts are all known before the first measuring, so a font's metrics never change: each
    // is asked of the toolkit once (a row of text asks for them every time it is measured).
    TFontMetrics Metrics(const TFontSpec& fontSpec) override
    {
        const std::string key = FontKey(fontSpec);
        const std::lock_guard<std::mutex> lock(FMetricsLock);
        if (const auto known = FMetrics.find(key); known != FMetrics.end()) return known->second;
        if (FMetrics.size() >= 1024) FMetrics.clear();   // a file may name any number of sizes
        return FMetrics[key] = MetricsOf(fontSpec);
    }

    Integer TextWidth(const TFontSpec& fontSpec, const String& text) override
    {
        return QFontMetrics(ToQFont(fontSpec)).horizontalAdvance(QS(text));
    }

    // The advance of every leading part.  A layout finds a cursor's x by adding up the advances
    // before it, so one layout of a long text would take a time growing with the square of its
    // length: the text is laid out in pieces instead, each ending after a space or, in a long run
    // without one, at the first cluster boundary 64 characters on.  Kerning is off, so the pieces
    // add up to the whole; only text with right-to-left characters, whose order the whole line
    // decides, is laid out at once.  An editor measures its whole text after every key: the
    // pieces of the last text measured that lie before the first change are taken over.
    std::vector<Integer> PartialWidths(const TFontSpec& fontSpec, const String& text) override
    {
        std::vector<Integer> widths;
        if (text.IsEmpty()) return widths;
        const QString s = QS(text);
        const QFont font = ToQFont(fontSpec);
        const bool rightToLeft = std::any_of(s.begin(), s.end(), [](QChar c) {
            const QChar::Direction d = c.direction();
            return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI;
        });
        if (rightToLeft) {
            QTextLayout layout(s, font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            for (int i = 1; i <= s.size(); ++i) widths.push_back(static_cast<Integer>(std::lround(line.cursorToX(i))));
            return widths;
        }
        // the pieces that end before the first character that differs stay
        const std::lock_guard<std::mutex> lock(FLastLock);   // pictures may be measured off the main thread
        size_t kept = 0;
        if (FLast.Font == fontSpec) {
            const qsizetype common = std::mismatch(s.begin(), s.end(), FLast.Text.begin(), FLast.Text.end()).first - s.begin();
            while (kept < FLast.Ends.size() && FLast.Ends[kept] < common) ++kept;
        } else {
            FLast.Font = fontSpec;
        }
        FLast.Ends.resize(kept);
        qsizetype start = kept > 0 ? FLast.Ends.back() : 0;
        FLast.Xs.resize(static_cast<size_t>(start));
        FLast.Text = s;
        constexpr qsizetype LongRun = 64;
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, s);
        qreal before = start > 0 ? FLast.Xs.back() : 0;
        while (start < s.size()) {
            qsizetype end = start + 1;
            while (end < s.size() && s[end - 1] != u' ') {
                if (end - start >= LongRun) {
                    clusters.setPosition(end);
                    if (clusters.isAtBoundary()) break;
                }
                ++end;
            }
            QTextLayout layout(s.mid(start, end - start), font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            for (qsizetype i = 1; i <= end - start; ++i) FLast.Xs.push_back(before + line.cursorToX(static_cast<int>(i)));
            before = FLast.Xs.back();
            FLast.Ends.push_back(end);
            start = end;
        }
        widths.reserve(FLast.Xs.size());
        for (qreal x : FLast.Xs) widths.push_back(static_cast<Integer>(std::lround(x)));
        return widths;
    }

    // A text laid out letter by letter (a metafile's, given its letters' advances) draws the same
    // letters again and again: a letter of a size a screen shows is drawn whole once, and cut to
    // the part seen each time.
    TGlyphMask Render(const TFontSpec& fontSpec, const String& text, const TRect& visible) override
    {
        if (text.IsEmpty()) return {};
        const QFont f = ToQFont(fontSpec);
        if (text.Length() == 1) return RenderLetter(f, fontSpec, text, visible);
        if (IsOutlined(f, fontSpec)) return Outlined(f, fontSpec, text, visible);
        TRect area;
        if (!IntersectRect(area, Reach(f, fontSpec, text), visible)) return {};
        return Drawn(f, fontSpec, text, area);
    }

    // A bitmap font's letters reach as far as Reach lets any text of it reach (unturned).  An
    // outline font's text of letters below U+0300 but the controls, each held by the font's own
    // face, is drawn by that face alone: those letters are all of the scripts laid out with Latin's
    // face (common and Latin), none of them a mark, each on the baseline.  Its letters lie within
    // the box of the face's glyphs (its head table's) and the boxes of those letters taken alone,
    // give or take an em for hinting and emboldening; its underline and strike-out lie within
    // those rows widened by the lines' width, and Reach, or the rows an outlined text is filled
    // in, widen these no further than Reach's margin.  Any other text is left to be laid out.
    std::optional<std::pair<Integer, Integer>> RowsReached(const TFontSpec& fontSpec, const String& text) override
    {
        if (fontSpec.Orientation != 0) return std::nullopt;
        const std::string key = FontKey(fontSpec);
        const std::lock_guard<std::mutex> lock(FRowsLock);
        auto known = FRows.find(key);
        if (known == FRows.end()) {
            if (FRows.size() >= 1024) FRows.clear();   // a file may name any number of sizes
            known = FRows.emplace(key, RowsOf(fontSpec)).first;
        }
        TRows& rows = known->second;
        if (rows.Bitmap) return rows.Reach;
        if (!rows.Face) return std::nullopt;
        for (const char16_t c : text.u16()) {
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= TRows::Letters) return std::nullopt;
            if (!rows.Seen[c]) Widen(fontSpec, rows, c);
            if (!rows.Held[c]) return std::nullopt;
        }
        return rows.Reach;
    }

    std::vector<String> Families() override
    {
        std::vector<String> out;
        for (const QString& family : QFontDatabase::families()) out.push_back(VS(family));
        return out;
    }

private:
    // Where the text may draw, relative to its reference point.  An outline font draws within its
    // letters' box and its advance down to its descent, with room for hinting, slanting and
    // emboldening and for its underline, turned with the text around the reference point.  A
    // bitmap font's letters are the strike's whatever size is asked: the room for its overhangs
    // is its widest letter, and a turned text may reach as far in any direction as its box goes.
    TRect Reach(const QFont& f, const TFontSpec& fontSpec, const String& text)
    {
        QFontMetrics fm(f);
        const QString letters = QS(text);
        const double height = fm.ascent() + fm.descent();
        auto edge = [](double v) { return static_cast<Integer>(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); };
        if (!Metrics(fontSpec).TrueType) {
            const double advance = fm.horizontalAdvance(letters), margin = fm.maxWidth() + 4, reach = advance + height + margin;
            if (fontSpec.Orientation != 0) return {edge(-reach), edge(-reach), edge(reach), edge(reach)};
            return {edge(-margin), edge(-margin), edge(advance + margin), edge(height + margin)};
        }
        // the letters' boxes where the layout puts them, its baseline at the font's ascent
        const int ascent = Vertical(f).Ascent;
        QTextLayout layout(letters, f);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QRectF ink(0, 0, std::ceil(line.naturalTextWidth()), ascent + fm.descent());
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i)
                ink |= raw.boundingRect(glyphs[i]).translated(places[i] + QPointF(0, ascent - line.ascent()));
        }
        const double margin = 2 + height / 4;
        const double inkLeft = ink.left() - margin, inkTop = ink.top() - margin;
        const double inkRight = ink.right() + margin, inkBottom = ink.bottom() + margin;
        const double angle = -fontSpec.Orientation * M_PI / 1800.0, c = std::cos(angle), s = std::sin(angle);
        double left = 0, top = 0, right = 0, bottom = 0;
        for (const double x : {inkLeft, inkRight})
            for (const double y : {inkTop, inkBottom}) {
                left = std::min(left, x * c - y * s);
                right = std::max(right, x * c - y * s);
                top = std::min(top, x * s + y * c);
                bottom = std::max(bottom, x * s + y * c);
            }
        return {edge(std::floor(left) - 1), edge(std::floor(top) - 1), edge(std::ceil(right) + 2), edge(std::ceil(bottom) + 2)};
    }

    // Letters of more pixels than this are filled as outlines, row by row, and their masks hold
    // runs: most of such a letter's box is bare, or off the device.
    static constexpr int OutlinedPixels = 256;
    bool IsOutlined(const QFont& f, const TFontSpec& fontSpec) { return f.pixelSize() > OutlinedPixels && Metrics(fontSpec).TrueType; }

    // The text's letters filled as outlines within `visible`: a pixel is set where its centre lies
    // inside them by the winding rule, as the toolkit fills large letters.  Letters whose box
    // misses the area are left out before their outlines are made, so a text costs the rows of
    // its letters seen, not its length nor the box around it.
    TGlyphMask Outlined(const QFont& f, const TFontSpec& fontSpec, const String& text, const TRect& visible)
    {
        const QTransform turn = QTransform().rotate(-fontSpec.Orientation / 10.0);
        const QRectF seen = QRectF(QR(visible)).adjusted(-1, -1, 1, 1);
        const double baseline = Vertical(f).Ascent;
        QPainterPath outline;
        auto add = [&](const QRectF& box, const auto& make) {
            if (turn.mapRect(box).intersects(seen)) outline.addPath(make());
        };
        QTextLayout layout(QS(text), f);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
                const QPointF at = places[i] + QPointF(0, baseline - line.ascent());
                add(raw.boundingRect(glyphs[i]).translated(at), [&] { return raw.pathForGlyph(glyphs[i]).translated(at); });
            }
        }
        // the lines along the text, drawn by a pen of the font's line width centred on them: the
        // underline below the baseline (within the descent), the strike-out through the letters
        const QFontMetricsF fm(f);
        auto rule = [&](double offset) {
            const QRectF bar(0, baseline + offset - fm.lineWidth() / 2, std::floor(line.horizontalAdvance()), fm.lineWidth());
            add(bar, [&] {
                QPainterPath path;
                path.addRect(bar);
                return path;
            });
        };
        if (f.underline()) {
            const double below = std::ceil(fm.underlinePos()) + 0.5;
            rule(fm.underlinePos() <= fm.descent() ? std::min(below, fm.descent() - 0.5) : below);
        }
        if (f.strikeOut()) rule(-fm.ascent() / 3);
        // a pixel's centre inside the outline: the pixel's corner inside it moved by half a pixel
        std::vector<raster::TExactPoint> points;
        std::vector<Integer> counts;
        for (const QPolygonF& polygon : turn.map(outline).toSubpathPolygons()) {
            counts.push_back(Integer(polygon.size()));
            for (const QPointF& p : polygon) points.push_back({p.x() - 0.5, p.y() - 0.5});
        }
        std::vector<std::pair<Integer, std::pair<Integer, Integer>>> spans;   // row, then columns
        raster::PolygonSpans(points, counts, true, [&](Integer y, Integer left, Integer right) {
            left = std::max(left, visible.Left);
            right = std::min(right, visible.Right);
            if (left < right) spans.push_back({y, {left, right}});
        }, &visible);
        TGlyphMask mask;
        if (spans.empty()) return mask;
        Integer left = spans.front().second.first, right = spans.front().second.second;
        for (const auto& [y, columns] : spans) {
            left = std::min(left, columns.first);
            right = std::max(right, columns.second);
        }
        mask.OriginX = left;
        mask.OriginY = spans.front().first;
        mask.Width = right - left;
        mask.Height = spans.back().first + 1 - mask.OriginY;
        mask.RowRuns.assign(size_t(mask.Height) + 1, 0);
        for (const auto& [y, columns] : spans) {
            mask.Runs.push_back({columns.first - left, columns.second - left});
            ++mask.RowRuns[size_t(y - mask.OriginY) + 1];
        }
        for (size_t y = 1; y < mask.RowRuns.size(); ++y) mask.RowRuns[y] += mask.RowRuns[y - 1];
        return mask;
    }

    // The set pixels within `part` of a coverage over `area` (a byte a pixel, 1 where set, row
    // after row; both relative to the reference point), as a mask cut to their box.
    static TGlyphMask Cut(const Byte* bits, const TRect& area, const TRect& part)
    {
        TGlyphMask mask;
        TRect seen;
        if (!IntersectRect(seen, area, part)) return mask;
        const size_t width = size_t(seen.Width());
        auto row = [&](Integer y) { return bits + size_t(y - area.Top) * area.Width() + (seen.Left - area.Left); };
        Integer left = seen.Right, top = seen.Bottom, right = seen.Left, bottom = seen.Top;
        for (Integer y = seen.Top; y < seen.Bottom; ++y) {
            const Byte* from = row(y);
            const Byte* first = static_cast<const Byte*>(std::memchr(from, 1, width));
            if (!first) continue;
            const Byte* last = static_cast<const Byte*>(memrchr(from, 1, width));
            left = std::min(left, seen.Left + Integer(first - from));
            right = std::max(right, seen.Left + Integer(last - from) + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
        if (right <= left) return mask;
        mask = {right - left, bottom - top, left, top, {}};
        mask.Bits.resize(size_t(mask.Width) * mask.Height);
        for (Integer y = top; y < bottom; ++y)
            std::memcpy(mask.Bits.data() + size_t(y - top) * mask.Width, row(y) + (left - seen.Left), size_t(mask.Width));
        return mask;
    }

    // The text drawn in an area relative to its reference point.
    static TGlyphMask Drawn(const QFont& f, const TFontSpec& fontSpec, const String& text, const TRect& area)
    {
        // Texts up to a screen's size are drawn on a picture kept from one to the next (in its
        // top-left corner): one made for each would cost its memory and its clearing every time.
        constexpr Int64 KeptArea = 1024 * 1024;
        thread_local QImage kept;
        QImage made;
        const bool keep = Int64{area.Width()} * area.Height() <= KeptArea;
        if (keep && (kept.width() < area.Width() || kept.height() < area.Height()))
            kept = QImage(std::max(kept.width(), area.Width()), std::max(kept.height(), area.Height()), TextPicture);
        if (!keep) made = QImage(area.Width(), area.Height(), TextPicture);
        QImage& img = keep ? kept : made;
        {
            QPainter p(&img);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(0, 0, area.Width(), area.Height(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setClipRect(0, 0, area.Width(), area.Height());
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setFont(f);
            p.setPen(Qt::black);
            p.translate(-area.Left, -area.Top);
            if (fontSpec.Orientation) p.rotate(-fontSpec.Orientation / 10.0);
            p.drawText(0, Vertical(f).Ascent, QS(text));
        }
        // a pixel is set where the letters' alpha is at least a half: the mask is their box
        auto row = [&](int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); };
        auto set = [](QRgb pixel) { return qAlpha(pixel) >= 128; };
        const int width = area.Width(), height = area.Height();
        int left = width, top = height, right = 0, bottom = 0;
        for (int y = 0; y < height; ++y) {
            const QRgb* from = row(y);
            const QRgb* first = std::find_if(from, from + width, set);
            if (first == from + width) continue;
            left = std::min(left, int(first - from));
            right = std::max(right, int(std::find_if(std::reverse_iterator(from + width), std::reverse_iterator(first), set).base() - from));
            top = std::min(top, y);
            bottom = y + 1;
        }
        TGlyphMask mask;
        if (right <= left) return mask;
        mask = {right - left, bottom - top, area.Left + left, area.Top + top, {}};
        mask.Bits.resize(size_t(mask.Width) * mask.Height);
        Byte* to = mask.Bits.data();
        for (int y = top; y < bottom; ++y)
            to = std::transform(row(y) + left, row(y) + right, to, set);
        return mask;
    }

    // A letter's reach is measured once; unless it is too large to keep (or filled as an outline),
    // the letter is drawn whole the first time it is seen and kept, cut to the part seen each time.  A file may ask for any
    // number of letters and sizes: the kept ones are let go when they take more than a few megabytes.
    struct TLetter {
        TRect Reach;
        std::optional<TGlyphMask> Whole;
    };
    TGlyphMask RenderLetter(const QFont& f, const TFontSpec& fontSpec, const String& letter, const TRect& visible)
    {
        const bool outlined = IsOutlined(f, fontSpec);
        TRect area;
        {
            const std::lock_guard<std::mutex> lock(FLettersLock);
            const std::string key = FontKey(fontSpec) + '\n' + letter.ToUtf8();
            auto known = FLetters.find(key);
            if (known == FLetters.end()) {
                constexpr size_t KeptBytes = size_t(16) << 20;
                if (FLetterBytes > KeptBytes) {
                    FLetters.clear();
                    FLetterBytes = 0;
                }
                known = FLetters.emplace(key, TLetter{Reach(f, fontSpec, letter), {}}).first;
                FLetterBytes += key.size() + sizeof(TLetter);
            }
            TLetter& kept = known->second;
            if (!IntersectRect(area, kept.Reach, visible)) return {};
            constexpr Int64 LetterArea = 256 * 256;
            if (!outlined && Int64{kept.Reach.Width()} * kept.Reach.Height() <= LetterArea) {
                if (!kept.Whole) {
                    kept.Whole = Drawn(f, fontSpec, letter, kept.Reach);
                    FLetterBytes += kept.Whole->Bits.size();
                }
                const TGlyphMask& whole = *kept.Whole;
                return Cut(whole.Bits.data(), Bounds(whole.OriginX, whole.OriginY, whole.Width, whole.Height), visible);
            }
        }
        return outlined ? Outlined(f, fontSpec, letter, visible) : Drawn(f, fontSpec, letter, area);
    }

    // What RowsReached knows of a font: for a bitmap font, the rows every text reaches; for an
    // outline font, the rows its face's letters reach (those seen so far among them too), widened
    // as Reach widens them, and which letters its face holds.
    struct TRows {
        static constexpr char16_t Letters = 0x300;
        bool Bitmap = false;
        bool Face = false;   // an outline font whose face's box is known
        double Baseline = 0, Margin = 0, Top = 0, Bottom = 0;   // of the letters, to the reference point
        std::bitset<Letters> Seen, Held;
        std::pair<Integer, Integer> Reach;
        void Widened()
        {
            Reach = {static_cast<Integer>(std::floor(Top - Margin)) - 1, static_cast<Integer>(std::ceil(Bottom + Margin)) + 2};
        }
    };
    TRows RowsOf(const TFontSpec& fontSpec)
    {
        TRows rows;
        const QFont f = ToQFont(fontSpec);
        const QFontMetrics fm(f);
        const double height = fm.ascent() + fm.descent();
        if (!Metrics(fontSpec).TrueType) {
            // as Reach has it
            const Integer margin = fm.maxWidth() + 4;
            rows.Bitmap = true;
            rows.Reach = {-margin, static_cast<Integer>(height) + margin};
            return rows;
        }
        const QRawFont raw = QRawFont::fromFont(f);
        const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
        if (head.size() < 54) return rows;
        auto u16 = [&](int at) { return (Byte(head[at]) << 8) | Byte(head[at + 1]); };
        auto s16 = [&](int at) { return static_cast<int16_t>(u16(at)); };
        const double upem = u16(18);
        if (upem <= 0) return rows;
        const double px = raw.pixelSize(), em = std::max(2.0, px);
        const QFontMetricsF lines(f);
        rows.Face = true;
        rows.Baseline = Vertical(f).Ascent;
        rows.Margin = 2 + height / 4;
        // the face's box, the strike-out and the underline, the box the layout gives the text
        rows.Top = std::min({0.0, rows.Baseline - s16(42) * px / upem - em,
                             rows.Baseline - lines.ascent() / 3 - lines.lineWidth() - 1});
        rows.Bottom = std::max({rows.Baseline + fm.descent(), rows.Baseline - s16(38) * px / upem + em,
                                rows.Baseline + std::max(lines.descent(), std::ceil(lines.underlinePos()) + 1) +
                                    lines.lineWidth() + 1});
        rows.Widened();
        return rows;
    }
    // A letter's box taken in: whether the face holds it, and how far its box reaches.
    void Widen(const TFontSpec& fontSpec, TRows& rows, char16_t letter)
    {
        rows.Seen.set(letter);
        const QRawFont raw = QRawFont::fromFont(ToQFont(fontSpec));
        const uint c = letter;
        if (!raw.isValid() || !raw.supportsCharacter(c)) return;
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(letter)));
        if (glyphs.size() != 1 || glyphs[0] == 0) return;
        rows.Held.set(letter);
        const QRectF box = raw.boundingRect(glyphs[0]);
        const double em = std::max(2.0, raw.pixelSize());
        rows.Top = std::min(rows.Top, rows.Baseline + box.top() - em);
        rows.Bottom = std::max(rows.Bottom, rows.Baseline + box.bottom() + em);
        rows.Widened();
    }
    std::map<std::string, TRows> FRows;
    std::mutex FRowsLock;

    // The last text measured in pieces: the x after each of its characters and where each piece ends.
    struct TMeasured {
        TFontSpec Font;
        QString Text;
        std::vector<qreal> Xs;
        std::vector<qsizetype> Ends;
    };
    TMeasured FLast;
    std::mutex FLastLock;
    std::map<std::string, TFontMetrics> FMetrics;
    std::mutex FMetricsLock;
    std::map<std::string, TLetter> FLetters;
    size_t FLetterBytes = 0;
    std::mutex FLettersLock;

    static TFontMetrics MetricsOf(const TFontSpec& fontSpec)
    {
        const QFont f = ToQFont(fontSpec);
        QFontMetrics fm(f);
        TVertical v = Vertical(f);
        TFontMetrics m;
        m.Ascent = v.Ascent;
        m.Descent = v.Descent;
        m.Height = m.Ascent + m.Descent;
        m.InternalLeading = std::max(0, m.Height - f.pixelSize());
        m.ExternalLeading = std::max(0, fm.leading());
        m.AveCharWidth = fm.averageCharWidth();
        m.MaxCharWidth = fm.maxWidth();
        m.Weight = fontSpec.Style.Contains(TFontStyle::fsBold) ? 700 : 400;
        const QFontInfo info(f);
        m.FixedPitch = info.fixedPitch();
        m.TrueType = QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
        if (fontSpec.Style.Contains(TFontStyle::fsBold)) {
            QFont regular = f;
            regular.setBold(false);
            m.ThinBold = Ink(f) * 20 < Ink(regular) * 23;   // less than 15 % more
        }
        return m;
    }
};

}  // namespace

TFontEngine& QtFontEngine()
{
    static TQtFontEngine engine;
    return engine;
}

}  // namespace qtbackend
