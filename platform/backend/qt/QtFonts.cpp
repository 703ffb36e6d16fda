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
#include <unordered_map>
#include <unordered_set>

#include "platform/backend/qt/QtLineOrder.h"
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

// A text is measured and drawn in one font many times over: the key of the last font asked for
// is kept.
const std::string& FontKey(const TFontSpec& fontSpec)
{
    thread_local TFontSpec last;
    thread_local std::string key;
    if (!key.empty() && last == fontSpec) return key;
    key = fontSpec.Name.ToUtf8();
    for (const Integer part : {fontSpec.Height, fontSpec.Orientation, static_cast<Integer>(fontSpec.Pitch),
                               static_cast<Integer>(fontSpec.Charset)})
        key += '\n' + std::to_string(part);
    for (const TFontStyle style : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut})
        key += fontSpec.Style.Contains(style) ? '1' : '0';
    last = fontSpec;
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
        const std::string& key = FontKey(fontSpec);
        const std::lock_guard<std::mutex> lock(FMetricsLock);
        if (const auto known = FMetrics.find(key); known != FMetrics.end()) return known->second;
        if (FMetrics.size() >= 1024) FMetrics.clear();   // a file may name any number of sizes
        const std::string kept = key;   // the font's key, before MetricsOf asks for others
        return FMetrics[kept] = MetricsOf(fontSpec);
    }

    // A canvas measures a text, then renders it, which needs its advance again: the last text
    // measured whole keeps its advance.
    Integer TextWidth(const TFontSpec& fontSpec, const String& text) override
    {
        const QString s = QS(text);
        {
            const std::lock_guard<std::mutex> lock(FAdvanceLock);
            if (FAdvance.Font == fontSpec && FAdvance.Text == s) return FAdvance.Width;
        }
        const Integer width = static_cast<Integer>(std::lround(LineAdvance(fontSpec, s)));
        const std::lock_guard<std::mutex> lock(FAdvanceLock);
        FAdvance = {fontSpec, s, width};
        return width;
    }

    // The advance of every leading part.  A layout finds a cursor's x by adding up the advances
    // before it, so one layout of a long text would take a time growing with the square of its
    // length: the text is laid out in pieces instead, each ending after a space or, in a long run
    // without one, at the first cluster boundary 64 characters on.  Kerning is off, so the pieces
    // add up to the whole.  A text with right-to-left characters, whose order the whole line
    // decides, is laid out at once, each cursor where the line puts it, up to a field's length;
    // a longer one is laid out in pieces too, each piece in the order its own letters give it.  An
    // editor measures its whole text after every key: the pieces of the last text measured that
    // lie before the first change are taken over.
    std::vector<Integer> PartialWidths(const TFontSpec& fontSpec, const String& text) override
    {
        std::vector<Integer> widths;
        if (text.IsEmpty()) return widths;
        const QString s = QS(text);
        const QFont font = ToQFont(fontSpec);
        constexpr qsizetype WholeLine = 256;
        if (ReadRightToLeft(s) && s.size() <= WholeLine) {
            QTextLayout layout(s, font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            ForEachCursor(layout, line, [&](qreal x) { widths.push_back(static_cast<Integer>(std::lround(x))); });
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
        FLast.Advances.resize(kept);
        qsizetype start = kept > 0 ? FLast.Ends.back() : 0;
        FLast.Xs.resize(static_cast<size_t>(start));
        FLast.Text = s;
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, s);
        qreal before = kept > 0 ? FLast.Advances.back() : 0;
        TKeptPlaces& known = KeptPlacesOf(fontSpec);
        TPlaces unkept;
        while (start < s.size()) {
            const qsizetype end = PieceEnd(s, start, &clusters);
            const QString piece = s.mid(start, end - start);
            if (piece == u"\t") {
                before += TabAdvance(QFontMetricsF(font), before);
                FLast.Xs.push_back(before);
            } else {
                const TPlaces& places = PlacesOf(known, piece, unkept, [&] { return Places(fontSpec, font, known, piece); });
                for (const qreal x : places.Xs) FLast.Xs.push_back(before + x);
                before += places.Advance;
            }
            FLast.Ends.push_back(end);
            FLast.Advances.push_back(before);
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
        if (text.Length() == 1) return RenderLetter(fontSpec, text.u16()[0], visible);
        const QFont f = ToQFont(fontSpec);
        if (IsOutlined(f, fontSpec)) return Outlined(f, fontSpec, text, visible);
        TRect area;
        if (!IntersectRect(area, Reach(f, fontSpec, text), visible)) return {};
        return Drawn(f, fontSpec, SeenParts(fontSpec, f, QS(text), area), area);
    }

    // A text's letters reach as far as the box Reach finds without laying it out (unturned).
    std::optional<std::pair<Integer, Integer>> RowsReached(const TFontSpec& fontSpec, const String& text) override
    {
        if (fontSpec.Orientation != 0) return std::nullopt;
        const std::lock_guard<std::mutex> lock(FRowsLock);
        TRows& rows = RowsOf(fontSpec);
        const double stacked = Stacked(fontSpec, rows, QS(text));
        return std::pair{Edge(std::floor(rows.Top - stacked - rows.Margin) - 1), Edge(std::ceil(rows.Bottom + stacked + rows.Margin) + 2)};
    }

    std::vector<String> Families() override
    {
        std::vector<String> out;
        for (const QString& family : QFontDatabase::families()) out.push_back(VS(family));
        return out;
    }

private:
    // The x of the cursor after each character of a line laid out alone, fn(x) for each.  The
    // toolkit puts a cursor within a cluster (a letter and its marks, a run of joiners) at the
    // cluster's end, and finds it by going over the cluster and the line before it: each cluster's
    // end is asked for once, for all its characters, or a cluster of thousands of marks would be
    // gone over once for each of them.
    template <class Fn>
    static void ForEachCursor(const QTextLayout& layout, const QTextLine& line, Fn fn)
    {
        const int length = static_cast<int>(layout.text().size());
        for (int at = 0; at < length;) {
            const int end = std::max(at + 1, layout.nextCursorPosition(at));
            const qreal x = line.cursorToX(end);
            for (; at < end; ++at) fn(x);
        }
    }

    // Whether the order of a text's letters is the one its line decides, some of them read right
    // to left.
    static bool ReadRightToLeft(const QString& s)
    {
        return std::any_of(s.begin(), s.end(), [](QChar c) {
            const QChar::Direction d = c.direction();
            return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI;
        });
    }

    // Where the piece of a text that begins at `start` ends: before a tab, after its spaces, where
    // no mark or joiner follows, or in a run of more than `longRun` characters without them, at the
    // first cluster boundary that far on.  Kerning is off and neither joins nor marks reach across
    // such a space, so the pieces' advances add up to the text's.  A tab is a piece of its own.
    static qsizetype PieceEnd(const QString& s, qsizetype start, QTextBoundaryFinder* clusters = nullptr, qsizetype longRun = 64)
    {
        auto extends = [](QChar c) {
            const QChar::Category k = c.category();
            return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing ||
                   c == u'\u200C' || c == u'\u200D';
        };
        qsizetype end = start + 1;
        if (s[start] == u'\t') return end;
        while (end < s.size() && s[end] != u'\t' && !(s[end - 1] == u' ' && s[end] != u' ' && !extends(s[end]))) {
            if (clusters && end - start >= longRun) {
                clusters->setPosition(end);
                if (clusters->isAtBoundary() && !WithinFlags(s, end)) break;
            }
            ++end;
        }
        return end;
    }

    // The advance of a tab `x` along its line: to the next of the stops the toolkit sets apart by
    // the advance of a tab at the line's start.
    static qreal TabAdvance(const QFontMetricsF& metrics, qreal x)
    {
        const qreal stop = metrics.horizontalAdvance(QStringLiteral("\t"));
        return stop > 0 ? (std::floor(x / stop) + 1) * stop - x : 0;
    }

    // Pieces of texts are kept by their text and found by views of it.
    struct TPieceHash {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept
        {
            size_t h = 14695981039346656037u;
            for (const QChar c : s) h = (h ^ c.unicode()) * 1099511628211u;
            return h;
        }
    };
    struct TPieceEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    // The places after the characters of a piece of a line, from the piece's start, and its
    // advance: a cluster of picture letters by its kept advance, its cursors within it at its
    // start; a run of other letters laid out alone, and kept where it holds picture letters.
    struct TPlaces {
        std::vector<qreal> Xs;
        qreal Advance = 0;
    };
    using TKeptPlaces = std::unordered_map<QString, TPlaces, TPieceHash, TPieceEqual>;
    TPlaces Places(const TFontSpec& fontSpec, const QFont& font, TKeptPlaces& known, const QString& piece)
    {
        TPlaces places, alone;
        ForEachRun(piece, [&](qsizetype from, qsizetype to, TRun kind) {
            const QString run = piece.mid(from, to - from);
            if (kind == TRun::Pictures) {
                places.Xs.insert(places.Xs.end(), size_t(to - from - 1), places.Advance);
                places.Advance += KeptAdvance(fontSpec, QFontMetricsF(font), run);
                places.Xs.push_back(places.Advance);
                return;
            }
            const TPlaces& laid = kind == TRun::PicturedLetters ? PlacesOf(known, run, alone, [&] { return LaidOut(font, run); })
                                                                : (alone = LaidOut(font, run));
            for (const qreal x : laid.Xs) places.Xs.push_back(places.Advance + x);
            places.Advance += laid.Advance;
        });
        return places;
    }
    static TPlaces LaidOut(const QFont& font, const QString& run)
    {
        TPlaces places;
        QTextLayout layout(run, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        ForEachCursor(layout, line, [&](qreal x) { places.Xs.push_back(x); });
        places.Advance = line.horizontalAdvance();
        return places;
    }
    // A line's words come again and again, and so do the pieces of a long word: the places in
    // pieces of up to 128 units are kept, a table for each font, up to a million units of them (a
    // file may hold any number of words in any number of fonts); a longer piece's are made into
    // `unkept`.
    TKeptPlaces& KeptPlacesOf(const TFontSpec& fontSpec)
    {
        constexpr qsizetype KeptUnits = qsizetype(1) << 20;
        const std::string key = FontKey(fontSpec);
        if (FPlaceUnits > KeptUnits || (FPlaces.size() >= 64 && !FPlaces.contains(key))) {
            FPlaces.clear();
            FPlaceUnits = 0;
        }
        return FPlaces[key];
    }
    template <class Make>
    const TPlaces& PlacesOf(TKeptPlaces& known, const QString& piece, TPlaces& unkept, Make make)
    {
        constexpr qsizetype KeptPiece = 128;
        if (const auto found = known.find(piece); found != known.end()) return found->second;
        if (piece.size() > KeptPiece) return unkept = make();
        FPlaceUnits += piece.size();
        return known.emplace(piece, make()).first->second;
    }
    std::map<std::string, TKeptPlaces> FPlaces;   // under FLastLock, as PartialWidths measures
    qsizetype FPlaceUnits = 0;

    // A text's advance, the sum of its words' (each up to the spaces after it): a line is measured
    // again and again as words are added to it, and the words' advances are kept, a table for each
    // font, up to a few megabytes of words of up to 64 units (a longer one is measured each time).
    // A tab's advance depends on where it stands: it reaches the next stop after the words before it.
    using TPieces = std::unordered_map<QString, qreal, TPieceHash, TPieceEqual>;
    qreal LineAdvance(const TFontSpec& fontSpec, const QString& s)
    {
        std::optional<QFont> f;   // made for the first word not kept
        constexpr qsizetype KeptWord = 64, KeptUnits = qsizetype(1) << 22;
        const std::lock_guard<std::mutex> lock(FPiecesLock);
        // a file may hold any number of words in any number of fonts
        if (FPieceUnits > KeptUnits || (FPieces.size() >= 64 && !FPieces.contains(FontKey(fontSpec)))) {
            FPieces.clear();
            FPieceUnits = 0;
        }
        TPieces& pieces = FPieces[FontKey(fontSpec)];
        qreal advance = 0;
        for (qsizetype start = 0; start < s.size();) {
            const qsizetype end = PieceEnd(s, start);
            const QStringView piece = QStringView(s).mid(start, end - start);
            auto measured = [&] {
                if (!f) f = ToQFont(fontSpec);
                return Advance(fontSpec, *f, piece.toString());
            };
            if (piece == u"\t") {
                if (!f) f = ToQFont(fontSpec);
                advance += TabAdvance(QFontMetricsF(*f), advance);
            } else if (piece.size() > KeptWord) {
                advance += measured();
            } else {
                auto known = pieces.find(piece);
                if (known == pieces.end()) {
                    known = pieces.emplace(piece.toString(), measured()).first;
                    FPieceUnits += piece.size();
                }
                advance += known->second;
            }
            start = end;
        }
        return advance;
    }
    std::map<std::string, TPieces> FPieces;
    qsizetype FPieceUnits = 0;   // of the words kept
    std::mutex FPiecesLock;

    // Letters of pictures (the emoji of the colour font) are measured by the toolkit from their
    // pictures, which it decodes for every such letter each time a text is laid out: a text is
    // measured a run of other letters at a time, each cluster of picture letters by the advance
    // kept for it, and so is a run of letters under picture letters.  Their advances add up to the
    // text's, as the letters of two faces do.  The picture letters: the keycap, the blocks of signs
    // and of emoji that the colour font draws where the faces of text have no letter, and the tags
    // of a flag.
    static bool IsPictureLetter(char32_t c)
    {
        return c == 0x20E3 || (c >= 0x2300 && c < 0x2800) || (c >= 0x2B00 && c < 0x2C00) || c == 0x3030 || c == 0x303D ||
               c == 0x3297 || c == 0x3299 || (c >= 0x1F000 && c < 0x1FB00) || (c >= 0xE0020 && c < 0xE0080);
    }
    static char32_t LetterAt(QStringView s, qsizetype at)
    {
        return s[at].isHighSurrogate() && at + 1 < s.size() && s[at + 1].isLowSurrogate() ? QChar::surrogateToUcs4(s[at], s[at + 1])
                                                                                          : s[at].unicode();
    }
    // A cluster of pictures: one that begins with a picture letter, or that sets one on a sign
    // whose shape and advance owe nothing to the letters around it (a digit in its keycap).  A
    // letter under a picture letter stays in its run, which may join it or make a ligature of it,
    // and so does a mark or a format character that begins a cluster: the line may still set it
    // on the letter before.
    static bool IsPictureCluster(QStringView cluster)
    {
        const char32_t first = LetterAt(cluster, 0);
        const QChar::Category category = QChar::category(first);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing || category == QChar::Other_Format)
            return false;
        if (IsPictureLetter(first)) return true;
        const QChar::JoiningType joining = QChar::joiningType(first);
        if (QChar::isLetter(first) || (joining != QChar::Joining_None && joining != QChar::Joining_Transparent)) return false;
        for (qsizetype at = 1; at < cluster.size(); ++at)
            if (IsPictureLetter(LetterAt(cluster, at))) return true;
        return false;
    }
    // A flag is two regional indicator letters, paired from the first of a run of them, and its
    // line draws them as one picture; the toolkit's clusters pair them from the second where the
    // run follows an emoji: a flag's cluster is taken as its line draws it, its two letters and
    // whatever is set on them.
    static bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
    static bool WithinFlags(QStringView s, qsizetype at)
    {
        return at >= 2 && at + 1 < s.size() && IsRegionalIndicator(LetterAt(s, at - 2)) && IsRegionalIndicator(LetterAt(s, at));
    }
    static qsizetype FlagEnd(const QString& s, qsizetype at, QTextBoundaryFinder& clusters)
    {
        qsizetype end = at + 2;
        if (end + 1 < s.size() && IsRegionalIndicator(LetterAt(s, end))) end += 2;
        clusters.setPosition(end);
        return end >= s.size() || clusters.isAtBoundary() || IsRegionalIndicator(LetterAt(s, end)) ? end : clusters.toNextBoundary();
    }
    // Whether a cluster ends with a picture letter that nothing after it joins to the letters
    // before it (marks and other letters that let joins through aside).
    static bool EndsWithPictureLetter(QStringView cluster)
    {
        for (qsizetype at = cluster.size() - 1; at >= 0; --at) {
            if (at > 0 && cluster[at].isLowSurrogate() && cluster[at - 1].isHighSurrogate()) --at;
            const char32_t c = LetterAt(cluster, at);
            const QChar::JoiningType joining = QChar::joiningType(c);
            if (joining != QChar::Joining_Transparent) return IsPictureLetter(c) && joining == QChar::Joining_None;
        }
        return false;
    }
    static bool HoldsPictureLetter(QStringView s)
    {
        for (qsizetype at = 0; at < s.size(); ++at)
            if (IsPictureLetter(LetterAt(s, at))) return true;
        return false;
    }
    // The runs a text is measured by: other letters, letters under picture letters, a cluster of
    // picture letters.
    enum class TRun { Letters, PicturedLetters, Pictures };
    // Each run of the text in turn, fn(from, end, kind): the clusters of picture letters one by
    // one, and the runs of other letters between them.  The line draws a picture letter set on a
    // letter in another face than what follows it, which it neither joins to the letter nor makes
    // one with it: a run of letters ends after such a cluster.
    template <class Fn>
    static void ForEachRun(const QString& s, Fn fn)
    {
        const bool pictures = std::any_of(s.begin(), s.end(), [](QChar c) { return c.isHighSurrogate() || IsPictureLetter(c.unicode()); });
        if (!pictures) {
            if (!s.isEmpty()) fn(0, s.size(), TRun::Letters);
            return;
        }
        qsizetype from = 0;   // where the run of other letters began
        bool pictured = false;   // whether it holds picture letters
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, s);
        for (qsizetype at = 0; at < s.size();) {
            clusters.setPosition(at);
            qsizetype end = IsRegionalIndicator(LetterAt(s, at)) ? FlagEnd(s, at, clusters) : clusters.toNextBoundary();
            if (end <= at) end = s.size();
            const QStringView cluster = QStringView(s).mid(at, end - at);
            if (IsPictureCluster(cluster)) {
                if (at > from) fn(from, at, pictured ? TRun::PicturedLetters : TRun::Letters);
                fn(at, end, TRun::Pictures);
                from = end;
                pictured = false;
            } else if (HoldsPictureLetter(cluster)) {
                pictured = true;
                if (end < s.size() && EndsWithPictureLetter(cluster)) {
                    fn(from, end, TRun::PicturedLetters);
                    from = end;
                    pictured = false;
                }
            }
            at = end;
        }
        if (from < s.size()) fn(from, s.size(), pictured ? TRun::PicturedLetters : TRun::Letters);
    }
    qreal Advance(const TFontSpec& fontSpec, const QFont& f, const QString& s)
    {
        const QFontMetricsF metrics(f);
        qreal advance = 0;
        ForEachRun(s, [&](qsizetype from, qsizetype end, TRun kind) {
            const QString run = s.mid(from, end - from);
            advance += kind == TRun::Letters ? metrics.horizontalAdvance(run) : KeptAdvance(fontSpec, metrics, run);
        });
        return advance;
    }
    // The advance of a cluster of picture letters, or of a run of letters under them, kept: up to
    // a few thousand of them, each of up to 256 units (a longer one is measured each time).
    qreal KeptAdvance(const TFontSpec& fontSpec, const QFontMetricsF& metrics, const QString& cluster)
    {
        constexpr qsizetype KeptRun = 256;
        if (cluster.size() > KeptRun) return metrics.horizontalAdvance(cluster);
        const std::string key = FontKey(fontSpec) + '\n' + cluster.toStdString();
        {
            const std::lock_guard<std::mutex> lock(FClustersLock);
            if (const auto known = FClusters.find(key); known != FClusters.end()) return known->second;
        }
        const qreal advance = metrics.horizontalAdvance(cluster);
        const std::lock_guard<std::mutex> lock(FClustersLock);
        if (FClusters.size() >= 4096) FClusters.clear();   // a text may hold any number of them
        FClusters[key] = advance;
        return advance;
    }
    std::map<std::string, qreal> FClusters;
    std::mutex FClustersLock;

public:
    // The parts of a text that reach an area relative to its reference point, each with how far
    // along its line it starts.  A long line read left to right and unturned is measured a piece at
    // a time up to the area and drawn from the piece that first reaches it to the one beyond it, a
    // part between each two tabs (each at the stop the line puts it at): a line costs what is seen
    // of it.  So is one read both ways that holds picture letters (each of which the toolkit
    // decodes again whenever it lays out a line), a part for each run it reads one way.  Another
    // is drawn whole.
    std::vector<TLinePart> SeenParts(const TFontSpec& fontSpec, const QFont& f, const QString& s, const TRect& area)
    {
        constexpr qsizetype LongLine = 256;
        if (s.size() <= LongLine || fontSpec.Orientation != 0) return {{s, 0}};
        if (ReadRightToLeft(s)) return HoldsPictureLetter(s) ? SeenPartsOfRuns(fontSpec, f, s, area) : std::vector<TLinePart>{{s, 0}};
        // letters reach as far as a few ems beyond their places
        const QFontMetricsF metrics(f);
        const qreal margin = 2 * (metrics.height() + metrics.maxWidth());
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, s);
        std::vector<TLinePart> parts;
        bool begins = true;   // whether the next piece seen begins a part
        qreal x = 0;
        for (qsizetype start = 0; start < s.size() && x <= area.Right + margin;) {
            const qsizetype end = PieceEnd(s, start, &clusters);
            const QString piece = s.mid(start, end - start);
            const bool tab = piece == u"\t";
            const qreal advance = tab ? TabAdvance(metrics, x) : LineAdvance(fontSpec, piece);
            if (tab) {
                begins = true;
            } else if (x + advance >= area.Left - margin) {
                if (begins) parts.push_back({piece, x});
                else parts.back().Text += piece;
                begins = false;
            }
            x += advance;
            start = end;
        }
        return parts;
    }

private:
    // The parts of a long line read both ways that reach an area.  The line's runs lie in the
    // order of its characters from the side it starts at, each reading one way.  A run read left
    // to right as its line is cut into pieces as a line read so is; another, before each of its
    // letters read its way after a blank or a picture letter nothing joins to it, and at tabs.
    // Drawn alone its way, such a piece takes the directions and shapes its characters take in the
    // line, and the run's pieces lie in its characters' order from the side it starts at.  A line
    // whose directions the toolkit alone resolves, or one a part of which would take others alone
    // (a number read as Arabic for the letters before the part), is drawn whole.
    std::vector<TLinePart> SeenPartsOfRuns(const TFontSpec& fontSpec, const QFont& f, const QString& s, const TRect& area)
    {
        const std::optional<TLineOrder> order = LineOrder(s);
        if (!order) return {{s, 0}};
        const unsigned char base = order->RightToLeft ? 1 : 0;
        const QFontMetricsF metrics(f);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, s);
        // the runs and their pieces in the characters' order, a tab's advance from the advance
        // of the line before it
        struct TRunPieces {
            bool RightToLeft = false;
            qreal Width = 0;
            std::vector<std::pair<qsizetype, qreal>> Pieces;   // where each ends, its advance
        };
        std::vector<TRunPieces> runs;
        qreal along = 0;
        for (qsizetype from = 0; from < s.size();) {
            const bool against = order->Levels[size_t(from)] != base;
            qsizetype to = from + 1;
            while (to < s.size() && (order->Levels[size_t(to)] != base) == against) ++to;
            TRunPieces& run = runs.emplace_back();
            run.RightToLeft = order->RightToLeft != against;
            for (qsizetype start = from; start < to;) {
                qsizetype end = start + 1;
                if (!run.RightToLeft && !against) {
                    end = std::min(PieceEnd(s, start, &clusters), to);
                } else if (s[start] != u'\t') {
                    while (end < to && s[end] != u'\t' && !RunCut(s, end, run.RightToLeft, clusters)) ++end;
                }
                const QString piece = s.mid(start, end - start);
                const qreal advance = piece == u"\t" ? TabAdvance(metrics, along) : LineAdvance(fontSpec, piece);
                run.Pieces.push_back({end, advance});
                run.Width += advance;
                along += advance;
                start = end;
            }
            from = to;
        }
        // the pieces seen, a part of them between each two tabs
        const qreal margin = 2 * (metrics.height() + metrics.maxWidth());
        std::vector<TLinePart> parts;
        std::vector<qsizetype> partStarts;
        qreal runStart = order->RightToLeft ? along : 0;
        qsizetype start = 0;
        for (const TRunPieces& run : runs) {
            const qreal runLeft = order->RightToLeft ? runStart - run.Width : runStart;
            runStart = order->RightToLeft ? runLeft : runLeft + run.Width;
            const Qt::LayoutDirection direction = run.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
            bool begins = true;   // whether the next piece seen begins a part
            qreal x = run.RightToLeft ? runLeft + run.Width : runLeft;
            for (const auto& [end, advance] : run.Pieces) {
                const qreal left = run.RightToLeft ? x - advance : x;
                x = run.RightToLeft ? left : left + advance;
                if (s[start] == u'\t' || left + advance < area.Left - margin || left > area.Right + margin) {
                    begins = true;
                } else if (begins) {
                    parts.push_back({s.mid(start, end - start), left, direction});
                    partStarts.push_back(start);
                    begins = false;
                } else {
                    parts.back().Text += s.mid(start, end - start);
                    if (run.RightToLeft) parts.back().X = left;
                }
                start = end;
            }
        }
        // each part drawn alone its way keeps its characters' levels (a part read right to left
        // the same, one read left to right even ones, its characters in their order) and the
        // shapes of the characters common to scripts it begins with
        for (size_t k = 0; k < parts.size(); ++k) {
            const bool rightToLeft = parts[k].Direction == Qt::RightToLeft;
            const std::optional<TLineOrder> alone = LineOrder(parts[k].Text, rightToLeft);
            for (size_t i = 0; alone && i < alone->Levels.size(); ++i) {
                const unsigned char level = alone->Levels[i];
                if (rightToLeft ? level != order->Levels[size_t(partStarts[k]) + i] : level % 2 != 0) return {{s, 0}};
            }
            if (!LeadShapedAlike(s, partStarts[k], partStarts[k] + parts[k].Text.size())) return {{s, 0}};
        }
        return parts;
    }
    // Whether the characters common to scripts that begin a part of a line, from `from` to `to`,
    // are shaped alone as in the line.  They take the script of the letter before them in the line
    // (at its start, after them), alone that of the part's first letter; and the toolkit shapes a
    // mark set on them (but a keycap or a variant selector, drawn in another face) by its script,
    // and joins two picture letters or more into one picture in some scripts only.
    static bool LeadShapedAlike(const QString& s, qsizetype from, qsizetype to)
    {
        auto common = [&](qsizetype at) { return QChar::script(LetterAt(s, at)) <= QChar::Script_Common; };
        int pictures = 0;
        bool marks = false;
        qsizetype lead = from;
        for (; lead < to && common(lead); lead += QChar::requiresSurrogates(LetterAt(s, lead)) ? 2 : 1) {
            const char32_t c = LetterAt(s, lead);
            const QChar::Category category = QChar::category(c);
            const bool selector = (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
            pictures += IsPictureLetter(c);
            marks = marks || ((category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                               category == QChar::Mark_Enclosing) && c != 0x20E3 && !selector);
        }
        if (pictures < 2 && !marks) return true;
        qsizetype letter = from;   // the letter whose script they take in the line
        while (letter > 0 && common(letter - 1)) --letter;
        if (letter > 0) {
            --letter;
        } else {
            while (letter < s.size() && common(letter)) ++letter;
        }
        const QChar::Script inLine = letter < s.size() ? QChar::script(LetterAt(s, letter)) : QChar::Script_Common;
        return inLine == (lead < to ? QChar::script(LetterAt(s, lead)) : QChar::Script_Common);
    }
    // Whether a run read right to left, or left to right, may be cut before `at`: a letter read so
    // that begins a cluster (and no flag's second letter), after a blank, or after a picture letter
    // nothing joins to it.
    static bool RunCut(const QString& s, qsizetype at, bool rightToLeft, QTextBoundaryFinder& clusters)
    {
        const QChar::Direction d = QChar::direction(LetterAt(s, at));
        if (rightToLeft ? d != QChar::DirR && d != QChar::DirAL : d != QChar::DirL) return false;
        clusters.setPosition(at);
        if (!clusters.isAtBoundary() || WithinFlags(s, at)) return false;
        if (s[at - 1] == u' ') return true;
        const qsizetype last = at >= 2 && s[at - 1].isLowSurrogate() && s[at - 2].isHighSurrogate() ? at - 2 : at - 1;
        return EndsWithPictureLetter(QStringView(s).mid(last, at - last));
    }

    static Integer Edge(double v) { return static_cast<Integer>(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }

    // Where the text may draw, relative to its reference point, found without laying it out: within
    // its advance and the box of the faces that draw its letters, down to its descent, with room
    // for hinting, slanting and emboldening and for its underline, and for marks stacked on their
    // letters; turned with the text around the reference point.  A bitmap font's own letters are
    // the strike's whatever size is asked, and a turned text of it may reach as far in any
    // direction as its box goes.
    TRect Reach(const QFont& f, const TFontSpec& fontSpec, const String& text)
    {
        const double advance = TextWidth(fontSpec, text);
        if (!Metrics(fontSpec).TrueType && fontSpec.Orientation != 0) {
            QFontMetrics fm(f);
            const double reach = advance + fm.ascent() + fm.descent() + fm.maxWidth() + 4;
            return {Edge(-reach), Edge(-reach), Edge(reach), Edge(reach)};
        }
        const std::lock_guard<std::mutex> lock(FRowsLock);
        TRows& rows = RowsOf(fontSpec);
        const double stacked = Stacked(fontSpec, rows, QS(text)) + rows.Margin;
        return Turned(fontSpec, QRectF(QPointF(std::min(0.0, rows.Left) - stacked, rows.Top - stacked),
                                       QPointF(advance + std::max(0.0, rows.Right) + stacked, rows.Bottom + stacked)));
    }

    // A letter drawn whole and kept reaches as far as its box where the layout puts it, its
    // baseline at the font's ascent, and the box of its advance down to its descent, with Reach's
    // margin: laid out once, the letter takes no more room than it needs.
    TRect LetterReach(const QFont& f, const TFontSpec& fontSpec, const String& letter)
    {
        if (!Metrics(fontSpec).TrueType) return Reach(f, fontSpec, letter);
        QFontMetrics fm(f);
        const int ascent = Vertical(f).Ascent;
        QTextLayout layout(QS(letter), f);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QRectF ink(0, 0, std::ceil(line.naturalTextWidth()), ascent + fm.descent());
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i)
                ink |= raw.boundingRect(glyphs[i]).translated(places[i] + QPointF(0, ascent - line.ascent()));
        }
        const double margin = 2 + (fm.ascent() + fm.descent()) / 4.0;
        return Turned(fontSpec, ink.adjusted(-margin, -margin, margin, margin));
    }

    // An unturned box around the reference point turned with the text, in whole pixels.
    static TRect Turned(const TFontSpec& fontSpec, const QRectF& ink)
    {
        const double angle = -fontSpec.Orientation * M_PI / 1800.0, c = std::cos(angle), s = std::sin(angle);
        double left = 0, top = 0, right = 0, bottom = 0;
        for (const double x : {ink.left(), ink.right()})
            for (const double y : {ink.top(), ink.bottom()}) {
                left = std::min(left, x * c - y * s);
                right = std::max(right, x * c - y * s);
                top = std::min(top, x * s + y * c);
                bottom = std::max(bottom, x * s + y * c);
            }
        return {Edge(std::floor(left) - 1), Edge(std::floor(top) - 1), Edge(std::ceil(right) + 2), Edge(std::ceil(bottom) + 2)};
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
        for (const QGlyphRun& run : line.glyphRuns()) {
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
        mask = {right - left, bottom - top, left, top, {}, {}, {}};
        mask.Bits.resize(size_t(mask.Width) * mask.Height);
        for (Integer y = top; y < bottom; ++y)
            std::memcpy(mask.Bits.data() + size_t(y - top) * mask.Width, row(y) + (left - seen.Left), size_t(mask.Width));
        return mask;
    }

    // The parts of a text, each as far along its line as it starts, drawn in an area relative to
    // the text's reference point.
    static TGlyphMask Drawn(const QFont& f, const TFontSpec& fontSpec, const std::vector<TLinePart>& parts, const TRect& area)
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
            const int baseline = Vertical(f).Ascent;
            for (const TLinePart& part : parts) {
                p.setLayoutDirection(part.Direction);
                p.drawText(QPointF(part.X, baseline), part.Text);
            }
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
        mask = {right - left, bottom - top, area.Left + left, area.Top + top, {}, {}, {}};
        mask.Bits.resize(size_t(mask.Width) * mask.Height);
        Byte* to = mask.Bits.data();
        for (int y = top; y < bottom; ++y)
            to = std::transform(row(y) + left, row(y) + right, to, set);
        return mask;
    }

    // A letter's reach is measured once; unless it is too large to keep (or filled as an outline),
    // the letter is drawn whole the first time it is seen and kept, cut to the part seen each time.
    // A text laid out letter by letter asks for the same font for each of its letters: the
    // letters of the font asked for last are found without looking the font up.  A file may ask
    // for any number of letters and sizes: the kept ones are let go when they take more than a few
    // megabytes.
    struct TLetter {
        TRect Reach;
        std::optional<TGlyphMask> Whole;
    };
    struct TFontLetters {
        QFont Font;
        bool Outlined = false;
        std::unordered_map<char16_t, TLetter> Letters;
    };
    TFontLetters& LettersOf(const TFontSpec& fontSpec)
    {
        if (FLastLetters && FLastLettersFont == fontSpec) return *FLastLetters;
        const std::string key = FontKey(fontSpec);
        auto known = FLetters.find(key);
        if (known == FLetters.end()) {
            const QFont f = ToQFont(fontSpec);
            known = FLetters.emplace(key, TFontLetters{f, IsOutlined(f, fontSpec), {}}).first;
            FLetterBytes += key.size() + sizeof(TFontLetters);
        }
        FLastLettersFont = fontSpec;
        FLastLetters = &known->second;
        return known->second;
    }
    TGlyphMask RenderLetter(const TFontSpec& fontSpec, char16_t c, const TRect& visible)
    {
        std::optional<QFont> f;   // the font of a letter not kept whole
        bool outlined = false;
        TRect area;
        {
            const std::lock_guard<std::mutex> lock(FLettersLock);
            constexpr size_t KeptBytes = size_t(16) << 20;
            if (FLetterBytes > KeptBytes) {
                FLetters.clear();
                FLastLetters = nullptr;
                FLetterBytes = 0;
            }
            TFontLetters& font = LettersOf(fontSpec);
            auto known = font.Letters.find(c);
            if (known == font.Letters.end()) {
                known = font.Letters.emplace(c, TLetter{LetterReach(font.Font, fontSpec, String::FromChar(c)), {}}).first;
                FLetterBytes += sizeof(char16_t) + sizeof(TLetter);
            }
            TLetter& kept = known->second;
            if (!IntersectRect(area, kept.Reach, visible)) return {};
            constexpr Int64 LetterArea = 256 * 256;
            if (!font.Outlined && Int64{kept.Reach.Width()} * kept.Reach.Height() <= LetterArea) {
                if (!kept.Whole) {
                    kept.Whole = Drawn(font.Font, fontSpec, {{QString(QChar(c)), 0}}, kept.Reach);
                    FLetterBytes += kept.Whole->Bits.size();
                }
                const TGlyphMask& whole = *kept.Whole;
                return Cut(whole.Bits.data(), Bounds(whole.OriginX, whole.OriginY, whole.Width, whole.Height), visible);
            }
            f = font.Font;
            outlined = font.Outlined;
        }
        const String letter = String::FromChar(c);
        return outlined ? Outlined(*f, fontSpec, letter, visible) : Drawn(*f, fontSpec, {{QS(letter), 0}}, area);
    }

    // What Reach and RowsReached know of a font: the box of the faces seen drawing its letters.  An
    // outline font's own face's box is its head table's; a bitmap font's, the strike's height with
    // room for its overhangs, its widest letter, all round.  The letters below U+0300 that the face
    // holds, but the controls, are drawn by it, on the baseline, and the boxes of those seen are
    // taken in too (hinting may move them a little).  Another letter may be drawn by another face,
    // which the toolkit chooses by the letter and by the script it stands in: the letter is laid
    // out once in each script it is seen in, and the faces that draw it taken in.  Each box is
    // widened by an em for hinting and emboldening; the rows of the underline and the strike-out,
    // and the box the layout gives the text, are within it.
    struct TRows {
        static constexpr char16_t Letters = 0x300;
        double Baseline = 0, Margin = 0;
        // the letters' reach: rows from the reference point, columns from each letter's place
        double Top = 0, Bottom = 0, Left = 0, Right = 0;
        double Stack = 0;   // how far a mark may stand from the letter it is set on: a box's height or width
        std::bitset<Letters> Seen, Held;
        std::unordered_set<std::uint64_t> Laid;   // letters laid out, each with its script in the high half
        // a box from the baseline and the letter's place, widened by `em` for hinting and emboldening
        void TakeIn(const QRectF& box, double em)
        {
            Top = std::min(Top, Baseline + box.top() - em);
            Bottom = std::max(Bottom, Baseline + box.bottom() + em);
            Left = std::min(Left, box.left() - em);
            Right = std::max(Right, box.right() + em);
            Stack = std::max({Stack, box.height(), box.width()});
        }
    };
    TRows& RowsOf(const TFontSpec& fontSpec)
    {
        const std::string key = FontKey(fontSpec);
        if (const auto known = FRows.find(key); known != FRows.end()) return known->second;
        if (FRows.size() >= 1024) FRows.clear();   // a file may name any number of sizes
        TRows& rows = FRows[key];
        const QFont f = ToQFont(fontSpec);
        const QFontMetrics fm(f);
        const double height = fm.ascent() + fm.descent();
        rows.Baseline = Vertical(f).Ascent;
        if (!Metrics(fontSpec).TrueType) {
            const double margin = fm.maxWidth() + 4;
            rows.Top = rows.Left = -margin;
            rows.Bottom = height + margin;
            rows.Right = margin;
            return rows;
        }
        const QFontMetricsF lines(f);
        rows.Margin = 2 + height / 4;
        // the strike-out and the underline, the box the layout gives the text
        rows.Top = std::min(0.0, rows.Baseline - lines.ascent() / 3 - lines.lineWidth() - 1);
        rows.Bottom = std::max(rows.Baseline + fm.descent(),
                               rows.Baseline + std::max(lines.descent(), std::ceil(lines.underlinePos()) + 1) + lines.lineWidth() + 1);
        TakeInFace(rows, QRawFont::fromFont(f));
        return rows;
    }
    // A face's box taken in, as its head table gives it (a face without one is taken in by the
    // boxes of its letters that are seen).
    static void TakeInFace(TRows& rows, const QRawFont& raw)
    {
        const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
        if (head.size() < 54) return;
        auto u16 = [&](int at) { return (Byte(head[at]) << 8) | Byte(head[at + 1]); };
        auto s16 = [&](int at) { return static_cast<int16_t>(u16(at)); };
        const double upem = u16(18);
        if (upem <= 0) return;
        const double scale = raw.pixelSize() / upem;
        rows.TakeIn(QRectF(QPointF(s16(36) * scale, -s16(42) * scale), QPointF(s16(40) * scale, -s16(38) * scale)),
                    std::max(2.0, raw.pixelSize()));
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
        rows.TakeIn(raw.boundingRect(glyphs[0]), std::max(2.0, raw.pixelSize()));
    }
    // Whether each of the letters is one the font's own face draws alone, on the baseline.
    bool FaceAlone(const TFontSpec& fontSpec, TRows& rows, const QString& s)
    {
        for (const QChar letter : s) {
            const char16_t c = letter.unicode();
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= TRows::Letters) return false;
            if (!rows.Seen[c]) Widen(fontSpec, rows, c);
            if (!rows.Held[c]) return false;
        }
        return true;
    }
    // The faces that draw the text's letters taken in, and how far its marks may stand off the
    // box: a face's box for each mark in its longest row of marks (each set on the one before).
    // A letter of a script is drawn in that script; a letter common to scripts (a space, a
    // digit, a mark) in the script of the letters around it, or in none: it is laid out in each
    // script of the text and alone, and so is the letter it shows as where its line runs right
    // to left.
    double Stacked(const TFontSpec& fontSpec, TRows& rows, const QString& s)
    {
        if (FaceAlone(fontSpec, rows, s)) return 0;
        std::map<QChar::Script, char32_t> scripts;   // each script of the text, with a letter of it
        qsizetype marks = 0, longest = 0;
        for (const char32_t c : s.toUcs4()) {
            const QChar::Script script = QChar::script(c);
            if (script > QChar::Script_Common) scripts.emplace(script, c);
            const QChar::Category category = QChar::category(c);
            const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                              category == QChar::Mark_Enclosing;
            marks = mark ? marks + 1 : 0;
            longest = std::max(longest, marks);
        }
        // the letters not laid out yet, by the script they are laid out in (Common: alone)
        std::map<QChar::Script, QString> unseen;
        auto take = [&](char32_t c, QChar::Script script) {
            if (rows.Laid.insert(std::uint64_t(script) << 32 | c).second) unseen[script] += QString::fromUcs4(&c, 1);
        };
        auto takeEverywhere = [&](char32_t c) {
            const QChar::Script own = QChar::script(c);
            if (own > QChar::Script_Common) {
                scripts.emplace(own, c);
                return take(c, own);
            }
            take(c, QChar::Script_Common);
            for (const auto& [script, letter] : scripts) take(c, script);
        };
        for (const char32_t c : s.toUcs4()) {
            if (c < TRows::Letters && rows.Seen[c] && rows.Held[c] && QChar::script(c) == QChar::Script_Latin) continue;
            takeEverywhere(c);
            if (const char32_t mirrored = QChar::mirroredChar(c); mirrored != c) takeEverywhere(mirrored);
        }
        const QFont f = ToQFont(fontSpec);
        for (const auto& [script, letters] : unseen) {
            const QString line = script == QChar::Script_Common ? letters : QString::fromUcs4(&scripts.at(script), 1) + letters;
            TakeInFaces(rows, f, line);
        }
        return double(longest) * rows.Stack;
    }
    // The faces that draw the letters of a line, laid out, taken in, with the boxes of their
    // letters where each stands alone (marks stacked in the line are not the text's).
    static void TakeInFaces(TRows& rows, const QFont& f, const QString& letters)
    {
        QTextLayout layout(letters, f);
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        QRawFont last;
        for (int l = 0; l < layout.lineCount(); ++l)
            for (const QGlyphRun& run : layout.lineAt(l).glyphRuns()) {
                const QRawFont raw = run.rawFont();
                if (!raw.isValid()) continue;
                if (!(raw == last)) TakeInFace(rows, raw);
                last = raw;
                for (const quint32 glyph : run.glyphIndexes()) rows.TakeIn(raw.boundingRect(glyph), std::max(2.0, raw.pixelSize()));
            }
    }
    std::map<std::string, TRows> FRows;
    std::mutex FRowsLock;

    // The last text measured in pieces: the x after each of its characters, where each piece ends
    // and the advance of the pieces up to there.
    struct TMeasured {
        TFontSpec Font;
        QString Text;
        std::vector<qreal> Xs;
        std::vector<qsizetype> Ends;
        std::vector<qreal> Advances;
    };
    TMeasured FLast;
    std::mutex FLastLock;
    // The last text measured whole, and its advance.
    struct TAdvance {
        TFontSpec Font;
        QString Text;
        Integer Width = 0;
    };
    TAdvance FAdvance;
    std::mutex FAdvanceLock;
    std::map<std::string, TFontMetrics> FMetrics;
    std::mutex FMetricsLock;
    std::map<std::string, TFontLetters> FLetters;
    TFontSpec FLastLettersFont;
    TFontLetters* FLastLetters = nullptr;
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

std::vector<TLinePart> SeenPartsOfLine(const TFontSpec& fontSpec, const QString& text, qreal left, qreal right)
{
    auto column = [](qreal x) { return Integer(std::clamp(x, qreal(INT32_MIN), qreal(INT32_MAX))); };
    const TRect area{column(std::floor(left)), 0, column(std::ceil(right)), 0};
    return static_cast<TQtFontEngine&>(QtFontEngine()).SeenParts(fontSpec, ToQFont(fontSpec), text, area);
}

}  // namespace qtbackend
