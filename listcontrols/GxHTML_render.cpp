// The mini-HTML renderer: the markup is prepared, then laid out line by line.  Each line is read
// twice from the same source: a measuring pass finds how much of the source fits and how high
// the line is, and a second pass draws it (or only hit-tests it) in the rectangle the first one
// gave.  Fonts carry over between lines separately for the measuring and the drawing passes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "listcontrols/GxHTML.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/RtlMath.h"
#include "platform/services/ShellIcons.h"
#include "platform/stdctrls/ImgList.h"

namespace {

// The passes share one reading of the markup. Only pDraw paints and changes the state that belongs
// to painting, such as highlight colours and the error line; pMeasure records chunk widths, which
// pHitTest takes up again.
enum TPass { pMeasure, pDraw, pHitTest };

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundEven(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// A line's height times its paragraph's factor; a factor that takes the line from its top beyond
// every device is no line height, as a LINE-HEIGHT without a number is none: the line keeps its own.
Integer FactoredLineHeight(Integer height, double factor, Integer top)
{
    // The product stays a double until it has been compared, since converting a value beyond the
    // integer range is undefined.
    const double factored = std::nearbyint(height * factor);
    return std::fabs(top + factored) <= MaxDeviceCoordinate ? static_cast<Integer>(factored) : height;
}

// The value of an attribute: the text between the first two double quotes after its name (the
// name found anywhere in the upper-cased attribute text); empty when written without quotes.
bool AttrValue(const String& attrs, const char* name, String& value, bool keepCase = false)
{
    // The name must be given in upper case. Positions found in the upper-cased copy are used on
    // the original text too, so both must have the same length.
    const String upper = AnsiUpperCase(attrs);
    const Integer p = Pos(name, upper);
    // False means that the name is absent; true with an empty value means that it is there without
    // a complete pair of quotes. Callers that set a colour or size test for the empty value where
    // it matters.
    if (p == 0) return false;
    value = String();
    const Integer q1 = Pos("\"", upper, p + static_cast<Integer>(std::strlen(name)));
    if (q1 == 0) return true;
    const Integer q2 = Pos("\"", upper, q1 + 1);
    if (q2 == 0) return true;
    // For HREF="ab" the name is at 1 and the quotes at 6 and 9, so two characters are copied from
    // position 7.
    value = Copy(keepCase ? attrs : upper, q1 + 1, q2 - q1 - 1);
    return true;
}

// An empty value becomes clNone, which SetBrushColor turns into a clear brush. The test must come
// first, because the next line reads the first character (strings count from 1).
TColor ColorValue(const String& value)
{
    if (value.IsEmpty()) return clNone;
    if (value[1] == u'#') return ColorFromHex(value);
    return ColorFromName(AnsiLowerCase(value));
}

// The integer in quotes after the first `letter` (any case) of the attribute text.
bool LetterValue(const String& attrs, char16_t letter, Integer& value, bool whole)
{
    // On a missing letter or quote the value is left as it was, so the callers set it to 0
    // beforehand. With `whole` the quoted text must be an integer from end to end; without it the
    // number at its start is enough.
    const String upper = AnsiUpperCase(attrs);
    const Integer p = Pos(String(std::u16string(1, letter)), upper);
    if (p == 0) return false;
    const Integer q1 = Pos("\"", upper, p + 1);
    const Integer q2 = q1 ? Pos("\"", upper, q1 + 1) : 0;
    if (q2 == 0) return false;
    const String text = Copy(upper, q1 + 1, q2 - q1 - 1);
    if (whole) return TryStrToInt(text, value);
    value = LeadingInteger(Copy(upper, q1 + 1));
    return true;
}

// clNone stands for a clear brush here and in BrushColor, so a brush read with one and set again
// with the other comes back the same, clear or solid.
void SetBrushColor(TCanvas& c, TColor color)
{
    if (color == clNone) {
        c.Brush().SetStyle(TBrushStyle::bsClear);
    } else {
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(color);
    }
}

TColor BrushColor(TCanvas& c) { return c.Brush().Style() == TBrushStyle::bsClear ? clNone : c.Brush().Color(); }

// The part of a text still to be laid out, from At to End, and where its next "<" and its next
// blank are: each is looked for once and kept until the layout passes it, so that a long text takes
// a time in proportion to its length.
struct TSource {
    // Keeps a reference to the text, not a copy: the string must outlive the source. Run holds
    // both of its strings in local variables for this.
    explicit TSource(const String& text) : Text(text), End(text.Length()) {}
    // Both ends are inclusive, so the source is used up when At has passed End.
    bool IsEmpty() const { return At > End; }
    Integer Length() const { return End - At + 1; }
    // The blanks at either end skipped.
    void Trim()
    {
        while (At <= End && Text[At] <= u' ') ++At;
        while (End >= At && Text[End] <= u' ') --End;
    }
    // Both searches rest on At moving forward only; setting At back would leave a remembered
    // position that skips an earlier match.
    Integer NextTag() { return Next(u"<", FTag); }
    Integer NextBlank() { return Next(u" ", FBlank); }
    // The first ">" from At on, 0 when none.
    Integer NextClose() const
    {
        // Not remembered, as Line asks for it once for each tag.
        const Integer p = Pos(">", Text, At);
        return p <= End ? p : 0;
    }

    const String& Text;
    Integer At = 1, End;

private:
    // Where the character next is from At on, 0 when nowhere up to End; `found` keeps the last
    // answer (-1 before the first, 0 for none).
    Integer Next(const char16_t* c, Integer& found)
    {
        // A remembered position is searched again only when At has passed it: a "<" found at 10
        // serves for every At up to 10 and is looked for anew from 11. An answer of 0 is final,
        // since moving forward cannot bring up a new match.
        if (found < 0 || (found > 0 && found < At)) found = Pos(String(c), Text, At);
        // Trim may have moved End in front of a remembered position, which then counts as none.
        return found <= End ? found : 0;
    }
    Integer FTag = -1, FBlank = -1;
};

// One object serves one call of Run. Run loops over the lines and calls Line twice for each; Line
// cuts the source into text chunks and tags, places the chunks and hands each tag to Tag, which
// changes the canvas font and brush, the fields below or the pen position. The canvas itself thus
// holds the current text style, and whatever the second pass must see as the first one did has to
// be set back by Run between the two.
class THTMLLayout {
public:
    // The canvas, parameters and result are held by reference and must live until Run returns; the
    // area is copied.
    THTMLLayout(TCanvas& canvas, const THTMLRenderParams& params, THTMLRenderResult& result, TRect area)
        : C(canvas), P(params), R(result), FArea(area)
    {
    }
    bool Run(const String& markup);

private:
    // Lays out one line from the source, taking what it holds off it; gives the text it took.
    String Line(TPass pass, TSource& source, TRect rect);
    // One tag at the start of the source; false when it stops the line.
    void Tag(TPass pass, const String& source, TRect& rect, Integer& cl);
    void OpenAnchor(TPass pass, const String& attrs, const TRect& rect, Integer cl);
    void CloseAnchor(TPass pass, const TRect& rect, Integer cl);
    // The focused anchor's rectangle, closed at x `end` and the bottom, drawn one pixel wider on either side.
    void DrawFocus(Integer end, Integer bottom);
    // Text set from the right: a right-to-left text on a right-to-left system.
    bool FromRight() const { return (FFlags & DT_RIGHT) != 0; }
    // Where the line's text goes on: the left of the next chunk, or its right when set from the right.
    Integer Pen(Integer cl) const { return FromRight() ? FRight : cl; }
    void FontTag(TPass pass, const String& attrs);
    void ImageTag(TPass pass, const String& attrs, const TRect& rect, Integer& cl);
    void ListItem(TPass pass, const String& attrs, const TRect& rect, Integer& cl);
    void Paragraph(TPass pass, const String& attrs, const TRect& rect);
    void PageBackground(const String& attrs, const TRect& rect, Integer cl);
    // Image `index` of the image list at a point; for the printer a stretched bitmap of its size
    // times the printer scale.
    void DrawListImage(Integer index, TPoint at);
    TGraphic* Picture(const String& source);
    void WavyLine(Integer left, Integer right, Integer bottom);
    void SetStyle(TFontStyle style, bool on);
    // The height of any text in the font, found without shaping one.
    Integer TextHeight() { return C.GetTextMetrics().tmHeight; }
    Integer ChunkWidth(const String& chunk, const TRect& rect);
    // The chunk's width in the pass: hit-testing lays out what measuring took, in the same fonts,
    // so it takes the widths measuring found for the same chunks (unless an ellipsis, which depends
    // on the line's rectangle, can cut them).
    Integer PassWidth(TPass pass, const String& chunk, const TRect& rect);

    TCanvas& C;
    const THTMLRenderParams& P;
    THTMLRenderResult& R;
    TRect FArea;
    // Used for measuring and drawing alike, so that both treat tabs, prefixes and ellipses in the
    // same way. Run adds the direction, prefix and ellipsis flags once, before the first line.
    Cardinal FFlags = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
    // Pixels for each unit of an indent position, set by Run.
    double FScale = 1.0;
    Integer FListUnit = 12;
    TFont FSaved;                 // the font closing tags restore name, size and colour from
    TColor FEntryBrush = clNone;  // the canvas brush on entry
    // Layout state carried from line to line.
    Integer FAlign = 0;           // 0 left, 1 right, 2 centre
    // Set by "</P>" and acted on at the start of the next line, so the line that holds the closing
    // tag still keeps its alignment.
    bool FParaEnded = false;
    Integer FParaIndent = 0;
    Integer FLineOffset = 0;
    Integer FFloatLeft = 0, FFloatRight = 0, FFloatHeight = 0;
    double FLineHeightFactor = 1.0;
    // 0 none, 1 left, 2 right; Run compares it with its value before the line to see that a
    // floating paragraph began.
    Integer FParaFloat = 0;
    TPoint FFloatReturn;
    bool FInAnchor = false, FAnchorOpen = false, FShadow = false, FHidden = false, FErrorLine = false;
    bool FSub = false, FSup = false, FParaBack = false, FOrdered = false;
    String FHref, FTitle;
    Integer FListLevel = 0, FListNumber = 1;
    Integer FImageCount = 0;
    // Each tag kind has one place to save into, not a stack: a second opening tag of the same kind
    // replaces what the first one saved.
    TColor FSavedBrush = clNone, FSavedParaBrush = clNone, FSavedPen = clBlack;
    TColor FHiColor = clNone, FHiBrush = clNone, FHotBrush = clNone, FHotText = clNone;
    TFontStyles FHiStyle;
    Integer FRotationSaved = 0;
    // One line.
    Integer FIncoming = 0;
    // The two extras are found by the measuring pass and still stand in the second one, which
    // makes room for them. The raise lifts text from the bottom of the line to stand beside a
    // taller image.
    Integer FLineWidth = 0, FLineHeight = 0, FSubExtra = 0, FSupExtra = 0, FTextRaise = 0;
    // Both end the line, but differ in who gets the tag: after FFull a tag counts as read and
    // belongs to this line, after FStopped it stays in the source and opens the next line.
    bool FFull = false, FStopped = false, FListOnLine = false;
    // A text hit has been tested only across the line, and Run still compares the height; an image
    // hit has been tested in both directions.
    bool FAnchorHit = false, FImageHit = false;
    // Where the anchor began and the top of its line: the line's width before it, or when set from
    // the right the right edge of the text before it.
    TPoint FAnchorStart;
    Integer FLineTop = 0;
    Integer FRight = 0;           // right to left, each chunk stands left of the one before
    TRect FFocus;
    // The chunks the measuring pass of the line measured, in order, with their widths.
    std::vector<std::pair<String, Integer>> FMeasured;
    // The next entry of FMeasured that the hit-testing pass will take.
    size_t FReused = 0;
};

Integer THTMLLayout::ChunkWidth(const String& chunk, const TRect& rect)
{
    // with no tab to expand, no prefix to take out and no ellipsis to cut it, the text's own width
    const bool prefixes = !(FFlags & DT_NOPREFIX) && Pos("&", chunk) > 0;
    // "&&" is drawn as one "&" while prefixes are on, so such a chunk is narrower than its
    // characters and must be measured by DrawTextEx.
    if (!(FFlags & DT_END_ELLIPSIS) && !prefixes && Pos("\t", chunk) == 0) return C.TextWidth(chunk);
    TRect r = rect;
    // DT_CALCRECT draws nothing and writes the size into the rectangle, hence the copy.
    DrawTextEx(C.Handle(), chunk, -1, &r, FFlags | DT_CALCRECT, nullptr);
    return r.Width();
}

Integer THTMLLayout::PassWidth(TPass pass, const String& chunk, const TRect& rect)
{
    const bool sameWidths = !(FFlags & DT_END_ELLIPSIS);
    // The text is compared as well as the place: a chunk that differs is measured afresh and
    // leaves the place where it was. The list can end with a chunk that did not fit, which the
    // second pass has no use for.
    if (pass == pHitTest && sameWidths && FReused < FMeasured.size() && FMeasured[FReused].first == chunk)
        return FMeasured[FReused++].second;
    const Integer w = ChunkWidth(chunk, rect);
    if (pass == pMeasure && sameWidths) FMeasured.emplace_back(chunk, w);
    return w;
}

void THTMLLayout::SetStyle(TFontStyle style, bool on)
{
    // The set is read, changed and written back, so the other styles stay as they are.
    TFontStyles styles = C.Font().Style();
    if (on) styles.Include(style); else styles.Exclude(style);
    C.Font().SetStyle(styles);
}

// A red wavy line under a chunk, two pixels per wave step.
void THTMLLayout::WavyLine(Integer left, Integer right, Integer bottom)
{
    // Colours hold red in the lowest byte.
    C.Pen().SetColor(0x0000FF);
    C.Pen().SetWidth(1);
    // The start is moved to an even x and the phase taken from x itself, not from the chunk, so
    // that the waves of adjoining chunks run on without a break. A left of 7 starts at 6 with
    // phase 0, the same phase a wave coming from 4 has at 6.
    Integer x = left & ~1;
    Integer phase = x % 4 == 0 ? 2 : 0;
    C.MoveTo(x, bottom + phase - 1);
    while (x < right) {
        phase = 2 - phase;
        C.LineTo(x + 2, bottom + phase - 1);
        x += 2;
    }
}

TGraphic* THTMLLayout::Picture(const String& source)
{
    // A source with "://" goes to the cache, a plain name to the container, and any other source
    // with a colon gives null. The pictures stay with the cache or the container; callers do not
    // free them.
    if (Pos("://", source) > 0) {
        if (!P.PictureCache) return nullptr;
        TGraphic* picture = P.PictureCache->FindPicture(source);
        if (!picture) {
            THTMLPicture* loaded = P.PictureCache->AddPicture();
            // Loaded in place and not in the background, so that the search just below can find
            // the picture and the measuring pass already has its size.
            loaded->SetAsynch(false);
            loaded->LoadFromURL(source);
            picture = P.PictureCache->FindPicture(source);
        }
        // An empty picture is given as null, so callers may divide by its width and height or step
        // by them.
        return picture && !picture->Empty() ? picture : nullptr;
    }
    if (Pos(":", source) > 0 || !P.Pictures) return nullptr;
    TGraphic* picture = P.Pictures->FindPicture(source);
    return picture && !picture->Empty() ? picture : nullptr;
}

// Each turn of the loop takes one line off `rest`: measure it, set back the state the measuring
// changed, place the line by its width and alignment, go through it a second time and move down.
// When only measuring, the second pass is left out and the loop goes on to the end of the text
// whatever the area's height.
bool THTMLLayout::Run(const String& markup)
{
    // The result is cleared first, so a caller may use the same one again.
    R = THTMLRenderResult();
    // A scale of zero or less asks for the device's own: 120 pixels to the inch give 1.25.
    FScale = P.DpiScale > 0 ? P.DpiScale : C.GetDeviceCaps(LOGPIXELSY) / 96.0;
    // Two pairs of fonts, each a current font and the one closing tags go back to. The passes
    // style text differently (font colours and hot links are applied only when drawing), so each
    // pass starts a line with the pair it ended the line before with.
    TFont measureFont, measureSaved, drawFont, drawSaved;
    measureFont.Assign(C.Font());
    measureSaved.Assign(C.Font());
    drawFont.Assign(C.Font());
    drawSaved.Assign(C.Font());
    FSaved.Assign(C.Font());
    const TBrushStyle entryStyle = C.Brush().Style();
    FEntryBrush = BrushColor(C);
    // Text starts without a background; the brush found on entry comes back at the end.
    SetBrushColor(C, clNone);
    // 12 pixels at 96 to the inch, so 18 at 144.
    FListUnit = MulDiv(12, C.GetDeviceCaps(LOGPIXELSX), 96);
    C.SetBkMode(TRANSPARENT);
    const String text = PrepareMiniHTML(markup);
    TSource rest(text);
    if (SysLocale.MiddleEast) {   // right to left: set to the right, read from the right
        if (P.TextBiDiMode == bdRightToLeft) FFlags |= DT_RIGHT;
        if (P.TextBiDiMode != bdLeftToRight) FFlags |= DT_RTLREADING;
    }
    // The raw markup is searched, before the preparation. A lone "&" between blanks shows that the
    // text means the character itself, so it must not be taken as a prefix that underlines the
    // next letter.
    if (Pos(" & ", markup) > 0) FFlags |= DT_NOPREFIX;
    // A text in a single line is cut with an ellipsis instead of being broken.
    if (!P.Wrap) FFlags |= DT_END_ELLIPSIS;

    // The room left for the coming lines: its top moves down line by line, and its sides move in
    // beside a floating image.
    TRect work = FArea;
    bool result = false;
    while (!rest.IsEmpty()) {
        FSaved.Assign(measureSaved);
        C.Font().Assign(measureFont);
        // The measuring pass reads the same tags as the second one. An anchor that opens or closes
        // in this line would otherwise already be open or closed when the second pass begins.
        const bool inAnchor = FInAnchor, shadow = FShadow;
        const String href = FHref;
        const Integer paraFloat = FParaFloat;
        // Cleared once for both passes, not before each: the second pass needs the extras that the
        // first one found.
        FSubExtra = FSupExtra = 0;
        FSub = FSup = false;
        const Integer baseHeight = TextHeight();
        // Line takes this as the height it comes in with, so a line holding just a break is still
        // one text line high.
        FLineHeight = baseHeight;
        // Blanks around a break are dropped here, so that a line does not begin with them.
        rest.Trim();
        if (rest.IsEmpty()) break;
        FLineHeightFactor = 1.0;
        if (FParaEnded) FAlign = 0;
        FParaEnded = false;
        // Counters that both passes raise; set back below so that each anchor has the same number
        // in either pass.
        const Integer links = R.LinkCount, level = FListLevel, images = FImageCount;

        FMeasured.clear();
        FReused = 0;
        // What the measuring pass took is the whole input of the second pass, which therefore does
        // not look beyond this line.
        String source = Line(pMeasure, rest, work);
        FInAnchor = inAnchor;
        FShadow = shadow;
        FHref = href;
        FParaFloat = paraFloat;
        measureFont.Assign(C.Font());
        measureSaved.Assign(FSaved);
        // The extra space is added before the factor is applied: a height of 16 with 2 extra and a
        // factor of 1.5 gives 27.
        FLineHeight = FactoredLineHeight(FLineHeight + P.ExtraLineSpace, FLineHeightFactor, work.Top);
        FLineHeightFactor = 1.0;

        TRect line = work;
        // Aligned by moving the left edge only. In 300 pixels a line of 100 starts at 200 on the
        // right and at 100 in the centre; one wider than the room stays at the left.
        if (FAlign == 1 && line.Right - FLineWidth > line.Left) line.Left = line.Right - FLineWidth;
        if (FAlign == 2 && line.Right - line.Left - FLineWidth > 0) line.Left += (line.Right - line.Left - FLineWidth) / 2;
        line.Left += FParaIndent;
        line.Bottom = line.Top + FLineHeight + FSubExtra + FSupExtra;

        if (!P.MeasureOnly) {
            FSaved.Assign(drawSaved);
            C.Font().Assign(drawFont);
            // From here the line is read a second time, with the drawing fonts and the counters as
            // they were before it.
            R.LinkCount = links;
            FListLevel = level;
            FImageCount = images;
            TSource taken(source);
            Line(P.HitTestPass ? pHitTest : pDraw, taken, line);
            // A floating image in this line narrows the lines that follow, not the line itself.
            work.Left = FArea.Left + FFloatLeft;
            work.Right = FArea.Right - FFloatRight;
            if (line.Top > FFloatHeight) {
                FFloatLeft = FFloatRight = FFloatHeight = 0;
                work.Left = FArea.Left;
            }
            const Integer bottom = line.Bottom;
            // Only the height of the text counts, not that of a line made taller by an image: with
            // a bottom of 40, no raise and text 16 high, the point must lie between 24 and 40,
            // both excluded.
            if (FAnchorHit && bottom - FTextRaise - TextHeight() < P.PointY && P.PointY < bottom - FTextRaise) result = true;
            if (FImageHit) result = true;
            drawFont.Assign(C.Font());
            drawSaved.Assign(FSaved);
        }
        // When a floating paragraph began in this line, the next line goes back to the corner
        // noted by Paragraph, and the height of this one is not added to the total.
        if (FParaFloat != paraFloat && FParaFloat != 0) {
            work.Left = FFloatReturn.X;
            work.Top = FFloatReturn.Y;
            FParaFloat = 0;
        } else {
            // The raise holds for one line, so it is cleared before the next image can set it.
            FTextRaise = 0;
            work.Top += FLineHeight + FSubExtra + FSupExtra;
            R.TotalHeight += FLineHeight + FSubExtra + FSupExtra;
        }
        // Ends the drawing when another line in the font this one began with would not fit.
        // Measuring goes on, since its purpose is the full height.
        if (!P.MeasureOnly && work.Top + baseHeight > work.Bottom) break;
    }
    // A text without any line still counts as one line high.
    if (R.TotalHeight == 0) R.TotalHeight = TextHeight();
    SetBrushColor(C, entryStyle == TBrushStyle::bsClear ? clNone : FEntryBrush);
    C.Font().Assign(FSaved);
    return result && !P.MeasureOnly;
}

// Each turn of the loop handles one chunk of text, if there is one, and then the tag that follows
// it. `consumed` collects the source characters taken, so that Run can give exactly those to the
// second pass. The rectangle is a copy: the caller's line does not change.
String THTMLLayout::Line(TPass pass, TSource& source, TRect rect)
{
    String consumed;
    FLineWidth = 0;
    FTitle = String();
    // In the measuring pass this is the plain text height, in the second one the finished height
    // with factor and extra space. The line starts from 0 and takes the incoming height with its
    // first text or an empty break, so a line with nothing but an image is as high as the image.
    const Integer incoming = FLineHeight;
    FIncoming = incoming;
    FLineHeight = 0;
    FAnchorHit = FImageHit = false;
    FFull = FStopped = FListOnLine = false;
    FLineTop = rect.Top;
    // Text is set at the bottom of the rectangle, so this keeps room for subscripts below it. It
    // has no effect when measuring, where the extra is still 0.
    rect.Bottom -= FSubExtra;
    Integer cl = rect.Left + (pass == pDraw ? FLineOffset : 0);
    FRight = rect.Right;
    Integer trailingBlank = 0;
    // A paragraph background begun on an earlier line is painted on across the area before any
    // text of this line.
    if (pass == pDraw && FParaBack) {
        FSavedPen = C.Pen().Color();
        C.Pen().SetColor(BrushColor(C));
        C.Rectangle(FArea.Left, rect.Top, FArea.Right, rect.Top + incoming);
    }
    while (!source.IsEmpty() && !FFull && !FStopped) {
        // A chunk ends before the next tag or, when wrapping, just after the next blank if that
        // comes first, so a line can break after every word: "one two<B>" gives "one " and "two".
        // An `end` of 0 means that the rest of the source is one chunk.
        Integer end = source.NextTag();
        if (P.Wrap) {
            const Integer blank = source.NextBlank();
            if (blank > 0 && (end == 0 || blank < end)) end = blank + 1;
        }
        // The raw text is kept beside the shown one, because the source moves on by its own
        // characters: "a&nbsp;b" is 8 characters of source and 3 on the canvas.
        const String raw = Copy(source.Text, source.At, (end == 0 ? source.End + 1 : end) - source.At);
        // These three are replaced only now, after tags and blanks have been looked for. Earlier,
        // a "&lt;" would open a tag and a "&nbsp;" would be a place to break the line.
        String chunk = StringReplace(raw, "&nbsp;", " ", rfReplaceAll);
        chunk = StringReplace(chunk, "&lt;", "<", rfReplaceAll);
        chunk = StringReplace(chunk, "&gt;", ">", rfReplaceAll);
        if (!chunk.IsEmpty()) {
            if (FLineHeight == 0) FLineHeight = incoming;
            const Integer h = TextHeight();   // the font's, whatever the text
            // A quarter of the text height is added below or above the line, once for the largest
            // such text and not for each.
            if (FSub) FSubExtra = std::max(FSubExtra, h / 4);
            if (FSup) FSupExtra = std::max(FSupExtra, h / 4);
            FLineHeight = std::max(FLineHeight, h);
            R.VisibleText += chunk;
            // Hidden text has no width and is left out of `consumed`, so the second pass does not
            // meet it.
            if (FHidden) {
                source.At += raw.Length();
                continue;
            }
            const Integer w = PassWidth(pass, chunk, rect);
            FLineWidth += w;
            // the chunk as drawn: from the left, or from the right on a right-to-left system
            const Integer drawnLeft = FromRight() ? FRight - w : rect.Left + FLineWidth - w;
            // Tested in the measuring pass too, where the point is compared with the line before
            // it is aligned; Line clears the hit flags again for the second pass.
            if (pass != pDraw && FInAnchor && P.PointX >= drawnLeft && P.PointX <= drawnLeft + w) {
                FAnchorHit = true;
                // Any line that starts above the point may write the link, and a lower one
                // replaces it. Whether the point is really at the height of that text is settled
                // in Run, so a filled LinkHref alone is not yet a hit.
                if (P.PointY > rect.Top) {
                    R.LinkHref = FHref;
                    R.LinkTitle = FTitle;
                }
            }
            if (pass == pDraw) {
                TRect cr{cl, rect.Top, FRight, rect.Bottom};
                // The chunk is set at the bottom of its rectangle, so moving the bottom up or down
                // makes it a superscript or a subscript within the room kept for it.
                if (FSup) cr.Bottom -= FSupExtra;
                if (FSub) cr.Bottom += FSubExtra;
                cr.Bottom -= FTextRaise;
                // one line is as wide as measured above unless cut short by an ellipsis
                const Integer advance = FFlags & DT_END_ELLIPSIS ? ChunkWidth(chunk, cr) : w;
                // Slanted letters lean out of their measured width, and two more pixels keep the
                // last one from being cut.
                if (C.Font().Style().Contains(TFontStyle::fsItalic)) cr.Right += 2;
                // Without wrapping, the chunks beyond the right edge are still counted but not
                // drawn; less room than an "l" is not worth an ellipsis.
                const bool visible = P.Wrap || cl < rect.Right - C.TextWidth("l");
                if (visible) {
                    const Cardinal flags = FFlags & ~Cardinal(DT_EXTERNALLEADING);
                    // Drawn first, so that the text covers its own shadow.
                    if (FShadow) {
                        const TColor color = C.Font().Color();
                        C.Font().SetColor(P.ShadowTint);
                        TRect shadow{cr.Left + P.ShadowShift, cr.Top + P.ShadowShift, cr.Right + P.ShadowShift,
                                     cr.Bottom + P.ShadowShift};
                        DrawTextEx(C.Handle(), chunk, -1, &shadow, flags, nullptr);
                        C.Font().SetColor(color);
                    }
                    DrawTextEx(C.Handle(), chunk, -1, &cr, flags, nullptr);
                }
                // While drawing, the title field gives back the address of the focused anchor.
                // FocusedLink counts from 0 and LinkCount from 1, hence the subtraction here and
                // below.
                if (FInAnchor && R.LinkCount - 1 == P.FocusedLink) R.LinkTitle = FHref;
                const Integer drawnAt = FromRight() ? FRight - advance : cl;
                if (FErrorLine) WavyLine(drawnAt, drawnAt + advance, rect.Bottom);
                cl += advance;
                if (FFlags & DT_RTLREADING) FRight -= advance;
            } else if (FFlags & DT_RTLREADING) {
                FRight -= w;
            }
            const Integer available = rect.Width() - FLineOffset;
            // A chunk is taken while the line stays narrower than the room. With 100 available, a
            // line of 90 refuses a word of 20. A word as wide as the whole room is taken where it
            // stands: it would fit on no line, and refusing it would stop the layout from ever
            // moving on.
            if (FLineWidth < available || w >= available || !P.Wrap) {
                consumed += raw;
                source.At += raw.Length();
                // The blank at the end of the last chunk is taken off the line's width afterwards,
                // so that right-aligned and centred lines are placed by their visible text.
                trailingBlank = chunk[chunk.Length()] == u' ' ? C.TextWidth(" ") : 0;
            } else {
                // The chunk stays in the source for the next line, and its width is given back.
                FFull = true;
                FLineWidth -= w;
            }
        }
        if (FFull || source.IsEmpty() || source.Text[source.At] != u'<') continue;
        // Two characters or fewer cannot hold a complete tag and are dropped.
        if (source.Length() <= 2) {
            source.At = source.End + 1;
            break;
        }
        // The tag with the few characters after it that a short one is told by.
        const Integer close = source.NextClose();
        // At least 6 characters are passed on where the source has them: "<B>" comes with the
        // three after it. Tag tells short names apart by fixed positions and finds the ">" itself
        // to know where the attributes end.
        const Integer length = close == 0 ? source.Length() : std::min(std::max(close - source.At + 1, 6), source.Length());
        Tag(pass, Copy(source.Text, source.At, length), rect, cl);
        // Leaves the tag in the source, uncounted, so that the next line starts with it.
        if (FStopped) break;
        // A tag without ">" has been carried out above, and then ends the text.
        if (close == 0) {
            source.At = source.End + 1;
            break;
        }
        consumed += Copy(source.Text, source.At, close - source.At + 1);
        source.At = close + 1;
    }
    FLineWidth -= trailingBlank;
    if (FLineWidth > R.WidestLine) R.WidestLine = FLineWidth + 2;
    // The focused anchor goes on below: its rectangle closes with this line and starts anew.
    if (pass == pDraw && FAnchorOpen && R.LinkCount - 1 == P.FocusedLink) {
        DrawFocus(Pen(cl), rect.Bottom);
        const Integer start = FromRight() ? rect.Right - 1 : rect.Left + 1;
        FFocus = TRect{start, rect.Bottom, start, rect.Bottom};
    }
    return consumed;
}

// Tags are told apart by one or two letters after "<" or "</", not by their whole names, so
// different names with the same beginning act alike. Before adding a tag, check which branch its
// first letters already reach. Line makes sure that there are at least three characters.
void THTMLLayout::Tag(TPass pass, const String& source, TRect& rect, Integer& cl)
{
    const String upper = AnsiUpperCase(source);
    const bool closing = source[2] == u'/' && source.Length() > 3;
    const char16_t letter = closing ? upper[3] : upper[2];
    const char16_t next = source.Length() >= (closing ? 4 : 3) ? upper[closing ? 4 : 3] : u'\0';
    const Integer gt = Pos(">", source);
    // Positions count from the "<": for a tag of one letter the attributes start at 3, for one of
    // four letters at 6, in both cases with the blank after the name.
    auto attrs = [&](Integer from) { return gt > 0 ? Copy(source, from, gt - from) : Copy(source, from); };
    const bool draw = pass == pDraw;
    if (closing) {
        switch (letter) {
        case u'A': CloseAnchor(pass, rect, cl); break;
        case u'B':
            // "</B>" ends bold; any other closing name with this first letter, such as that of
            // blinking text, brings back the saved colour.
            if (next == u'>') SetStyle(TFontStyle::fsBold, false); else C.Font().SetColor(FSaved.Color());
            break;
        case u'E':
            if (draw) FErrorLine = false;
            break;
        case u'F':
            // Name and size come back in every pass because they change the widths; colour and
            // brush only matter when drawing.
            C.Font().SetName(FSaved.Name());
            C.Font().SetSize(FSaved.Size());
            if (draw && !P.IsSelected) {
                C.Font().SetColor(FSaved.Color());
                SetBrushColor(C, FSavedBrush);
            }
            break;
        case u'H':
            // Only the drawing pass saved these values, so only it may restore them.
            if (next == u'I' && draw) {
                C.Font().SetColor(FHiColor);
                C.Font().SetStyle(FHiStyle);
                SetBrushColor(C, FHiBrush);
            }
            break;
        case u'I': SetStyle(TFontStyle::fsItalic, false); break;
        case u'L': FFull = true; break;
        case u'O':
            if (next == u'>') {
                FLineOffset = 0;
            } else if (FListLevel > 0) {
                --FListLevel;
                if (draw) FOrdered = false;
            } else {
                FLineOffset = 0;
            }
            break;
        case u'P':
            // Ends the line and lets the alignment go with the next one; the rest is painting
            // state.
            FFull = true;
            FParaEnded = true;
            if (draw) {
                FLineHeightFactor = 1.0;
                FParaBack = false;
                FAlign = 0;
                if (!P.IsSelected) SetBrushColor(C, FSavedParaBrush);
            }
            break;
        case u'R': C.Font().SetOrientation(FRotationSaved); break;
        case u'S':
            if (next == u'T') {
                // The fourth letter of the name decides: "</STRONG>" has its "O" at position 6,
                // while "</STRIKE>" has an "I" there. The opening tags look one position earlier.
                SetStyle(upper.Length() >= 6 && upper[6] == u'O' ? TFontStyle::fsBold : TFontStyle::fsStrikeOut, false);
            } else if (next == u'U') {
                FSub = FSup = false;
            } else if (next == u'P') {
                SetBrushColor(C, FSavedBrush);
                SetBrushColor(C, clNone);
            } else if (next == u'H') {
                FShadow = false;
            } else {
                SetStyle(TFontStyle::fsStrikeOut, false);
            }
            break;
        case u'U':
            if (next == u'>') SetStyle(TFontStyle::fsUnderline, false);
            else if (FListLevel > 0) --FListLevel;
            else SetStyle(TFontStyle::fsUnderline, false);
            break;
        case u'Z': FHidden = false; break;
        default: break;
        }
        return;
    }
    switch (letter) {
    case u'A': OpenAnchor(pass, attrs(3), rect, cl); break;
    case u'B':
        if (next == u'>') {
            SetStyle(TFontStyle::fsBold, true);
        } else if (next == u'L') {
            // In the off phase of the blinking the text takes the colour of the brush found on
            // entry and so merges with a background of that colour.
            if (!P.BlinkPhase) C.Font().SetColor(FEntryBrush);
        } else if (next == u'O') {
            if (draw && !P.IsSelected) PageBackground(attrs(6), rect, cl);
        } else if (next == u'R') {
            FFull = true;
            if (FLineHeight == 0) FLineHeight = FIncoming;   // an empty line keeps its height
            R.VisibleText += "\r";
        }
        break;
    case u'E':
        if (draw) FErrorLine = true;
        break;
    case u'F':
        if (gt > 0) FontTag(pass, attrs(6));
        break;
    case u'H':
        if (next == u'I' && draw) {
            // The colours and style in use are kept for the closing tag, as a highlight may begin
            // inside any other formatting.
            FHiColor = C.Font().Color();
            FHiStyle = C.Font().Style();
            FHiBrush = BrushColor(C);
            SetBrushColor(C, P.HiliteBackColor);
            C.Font().SetColor(P.HiliteTextColor);
            C.Font().SetStyle(P.HiliteStyle);
        } else if (next == u'R') {
            // The rule ends its line and is drawn one pixel below it, across the whole area and
            // not just the line; the pen colour is put back afterwards.
            FFull = true;
            if (draw) {
                String value;
                const bool hasColor = AttrValue(attrs(4), "COLOR", value, true);
                const TColor pen = C.Pen().Color();
                C.Pen().SetWidth(1);
                C.Pen().SetColor(hasColor ? ColorValue(value) : clBlack);
                C.MoveTo(FArea.Left, rect.Bottom + 1);
                C.LineTo(FArea.Right, rect.Bottom + 1);
                C.Pen().SetColor(pen);
            }
        }
        break;
    case u'I':
        if (next == u'>') {
            SetStyle(TFontStyle::fsItalic, true);
        } else if (next == u'N') {
            Integer x = 0;
            // Works like a tab stop: the line moves on to the position only if it has not passed
            // it yet. With a scale of 1.5, X="40" means 60, and a line already 75 wide goes on
            // where it is.
            if (LetterValue(attrs(3), u'X', x, true) && FLineWidth < x * FScale) {
                FLineWidth = RoundEven(x * FScale);
                cl = FArea.Left + RoundEven(x * FScale);
            }
        } else if (next == u'M') {
            ImageTag(pass, attrs(3), rect, cl);
        }
        break;
    case u'J':
        if (!FHidden && source.Length() >= 5) cl += DrawColorEmoji(C, cl, FLineTop, !draw, Copy(source, 4, 2), C.Font().Size());
        break;
    case u'L':
        if (gt > 0) ListItem(pass, attrs(3), rect, cl);
        break;
    case u'O':
        if (next == u'L') {
            ++FListLevel;
            // A list that opens after some text moves to a new line; at the start of a line it
            // uses that line.
            if (FLineWidth > 0) FFull = true;
            FOrdered = true;
            FListNumber = 1;
        } else if (next == u'F') {
            Integer offset = 0;
            LetterValue(attrs(3), u'X', offset, false);
            FLineOffset = offset;
            cl = FArea.Left + offset;
            FLineWidth = offset;
        }
        break;
    case u'P':
        if (gt > 0) Paragraph(pass, attrs(3), rect);
        break;
    case u'R': {
        // The angle is given in degrees and the font's orientation in tenths of a degree, so 90
        // becomes 900. The orientation found here comes back with the closing tag.
        Integer angle = 0;
        LetterValue(attrs(3), u'A', angle, false);
        FRotationSaved = C.Font().Orientation();
        C.Font().SetOrientation(angle * 10);
        break;
    }
    case u'S':
        if (upper.Length() >= 5 && Copy(upper, 1, 5) == "<SUB>") {
            FSub = true;
        } else if (upper.Length() >= 5 && Copy(upper, 1, 5) == "<SUP>") {
            FSup = true;
        } else if (next == u'>') {
            SetStyle(TFontStyle::fsStrikeOut, true);
        } else if (next == u'T') {
            SetStyle(upper.Length() >= 5 && upper[5] == u'O' ? TFontStyle::fsBold : TFontStyle::fsStrikeOut, true);
        } else if (next == u'H') {
            FShadow = true;
        } else if (next == u'P' && gt > 0) {
            String style;
            const String a = attrs(6);
            const Integer eq = Pos("=", a);
            const Integer q = eq ? Pos("\"", a, eq) : 0;
            if (q > 0) style = Copy(AnsiUpperCase(a), q + 1);
            // The property name with its colon is 17 characters long, and the value starts at 18.
            // Only a value with "#" is taken here; any other leaves the brush alone and saves
            // nothing.
            if (Copy(style, 1, 17) == "BACKGROUND-COLOR:") {
                style = Copy(style, 18);
                if (!style.IsEmpty() && style[1] == u'#') {
                    FSavedBrush = BrushColor(C);
                    SetBrushColor(C, ColorFromHex(style));
                }
            }
        }
        break;
    case u'U':
        if (next == u'>') {
            SetStyle(TFontStyle::fsUnderline, true);
        } else {
            ++FListLevel;
            if (FLineWidth > 0) FFull = true;
            FOrdered = false;
        }
        break;
    case u'Z': FHidden = true; break;
    default: break;
    }
}

// Runs in every pass, since the links must be counted in each. The underline and the hot colours
// are left to the drawing pass.
void THTMLLayout::OpenAnchor(TPass pass, const String& attrs, const TRect& rect, Integer cl)
{
    FAnchorOpen = true;
    // Kept before any link colour is set; CloseAnchor gives this colour back to the text after the
    // anchor.
    FSaved.SetColor(C.Font().Color());
    // Compared before the count is raised, as FocusedLink counts from 0. The rectangle starts
    // without any width and gets its other end from DrawFocus.
    if (pass == pDraw && R.LinkCount == P.FocusedLink) FFocus = TRect{Pen(cl), FLineTop, Pen(cl), FLineTop};
    const Integer n = ++R.LinkCount;
    // HotLink counts from 1, like the number just given. Without HotLinkOnly every anchor is drawn
    // as a hot one.
    const bool hot = !P.HotLinkOnly || P.HotLink == n;
    if (pass == pDraw && hot) {
        SetStyle(TFontStyle::fsUnderline, true);
        if (P.HotLinkBackColor != clNone) {
            FHotBrush = BrushColor(C);
            SetBrushColor(C, P.HotLinkBackColor);
        }
        if (P.HotLinkTextColor != clNone) {
            FHotText = C.Font().Color();
            C.Font().SetColor(P.HotLinkTextColor);
        }
    }
    // A selected text keeps its own colour, and the one hot link keeps the hot colour set just
    // above, which this line would otherwise replace.
    if (!P.IsSelected && !(P.HotLinkTextColor != clNone && P.HotLink == n && P.HotLinkOnly)) C.Font().SetColor(P.LinkColor);
    String value;
    // An anchor without HREF is counted, but does not set FInAnchor and so cannot be hit by
    // itself.
    if (AttrValue(attrs, "HREF", value, true)) {
        FHref = value;
        FInAnchor = true;
    }
    FTitle = AttrValue(attrs, "TITLE", value, true) ? value : String();
    // From the left this is a distance within the line, to which CloseAnchor adds the line's left
    // edge; from the right it is a canvas position.
    FAnchorStart = TPoint{FromRight() ? FRight : FLineWidth, FLineTop};
    (void)rect;
}

void THTMLLayout::DrawFocus(Integer end, Integer bottom)
{
    // When set from the right the end lies left of the start, so the two are put in order here.
    C.DrawFocusRect(TRect{std::min(FFocus.Left, end) - 1, FFocus.Top, std::max(FFocus.Left, end) + 1, bottom});
}

void THTMLLayout::CloseAnchor(TPass pass, const TRect& rect, Integer cl)
{
    FAnchorOpen = false;
    const Integer n = R.LinkCount;
    // The number given when the anchor was opened is still the current count, as no other has been
    // opened since.
    if (pass == pDraw && n - 1 == P.FocusedLink) {
        const Integer bottom = rect.Bottom - FTextRaise;
        FFocus.Top = bottom - TextHeight();
        DrawFocus(Pen(cl), bottom);
    }
    // The same condition as in OpenAnchor, so that what was saved there is exactly what is
    // restored here.
    if (pass == pDraw && (!P.HotLinkOnly || P.HotLink == n)) {
        SetStyle(TFontStyle::fsUnderline, false);
        if (P.HotLinkBackColor != clNone) SetBrushColor(C, FHotBrush);
        if (P.HotLinkTextColor != clNone) C.Font().SetColor(FHotText);
    }
    if (!P.IsSelected) C.Font().SetColor(FSaved.Color());
    // The hit flag belongs to the current line, so the rectangle is noted on the line where the
    // anchor closes. HitLink counts from 1 and can be compared with HotLink as it is.
    if (FAnchorHit && FInAnchor && P.PointY > rect.Top) {
        // from where the anchor began, or the line's start when that was on an earlier line
        const bool sameLine = FAnchorStart.Y == FLineTop;
        if (FromRight())
            R.HitLinkRect = TRect{FRight, FLineTop, sameLine ? FAnchorStart.X : rect.Right, rect.Bottom};
        else
            R.HitLinkRect =
                TRect{rect.Left + (sameLine ? FAnchorStart.X : 0), FLineTop, rect.Left + FLineWidth, rect.Bottom};
        R.HitLink = n;
    }
    FInAnchor = false;
}

void THTMLLayout::FontTag(TPass pass, const String& attrs)
{
    // Kept even when no background follows, because the closing tag always sets the brush from it
    // when drawing.
    FSavedBrush = BrushColor(C);
    String value;
    if (AttrValue(attrs, "FACE", value)) C.Font().SetName(value);
    // The blank before the name keeps BGCOLOR from being read as COLOR. It is found because the
    // attributes are passed on from the blank after the tag name.
    if (AttrValue(attrs, " COLOR", value) && !P.IsSelected && pass == pDraw) {
        // Inside an anchor the saved colour stays the one from before the anchor, which
        // CloseAnchor needs.
        if (!FAnchorOpen) FSaved.SetColor(C.Font().Color());
        if (!value.IsEmpty()) C.Font().SetColor(ColorValue(value));
    }
    if (AttrValue(attrs, "BGCOLOR", value) && pass == pDraw && !P.IsSelected && !value.IsEmpty())
        SetBrushColor(C, ColorValue(value));
    const String upper = AnsiUpperCase(attrs);
    if (Pos("STYLE", upper) > 0) {
        const Integer eq = Pos("=", upper);
        // The style is read from its opening quote: "FONT-SIZE:12PT" loses its first 10
        // characters, and the text before "PT" gives 12. A size without "PT" changes nothing.
        const Integer q = eq ? Pos("\"", upper, eq) : 0;
        String style = q ? Copy(upper, q + 1) : String();
        if (Copy(style, 1, 10) == "FONT-SIZE:") {
            style = Copy(style, 11);
            const Integer pt = Pos("PT", style);
            if (pt > 0) C.Font().SetSize(LeadingInteger(Trim(Copy(style, 1, pt - 1))));
        }
    } else if (AttrValue(attrs, "SIZE", value)) {
        // Limited before the arithmetic below, so that an absurd number in the markup cannot give
        // an absurd font.
        const Integer n = std::clamp(LeadingInteger(value), -MaxFontHeight, MaxFontHeight);
        static const Integer steps[] = {0, 1, 2, 4, 6, 8};
        // 1 to 5 are steps above the saved size, not above the current one, so nested tags do not
        // add up: on a base of 8, SIZE="3" gives 8 + 4 = 12. The first entry of the table only
        // lets the size serve as the index.
        if (n >= 1 && n <= 5) {
            C.Font().SetSize(FSaved.Size() + steps[n]);
        } else if (!P.ScaledFonts) {
            // Other numbers are points. A negative height asks for the height of the characters
            // without the leading above them: 9 points at 96 to the inch give -12.
            C.Font().SetHeight(-RoundEven(n * 96.0 / 72.0));
        } else if (P.DpiScale != -1) {
            C.Font().SetHeight(-RoundEven(n * P.DpiScale * 96.0 / 72.0));
        } else {
            C.Font().SetHeight(-RoundEven(n * C.GetDeviceCaps(LOGPIXELSX) / 72.0));
        }
    }
}

// Finds the source, works out its size, draws it in the drawing pass and then makes room for it in
// the line. `drawing` is the size a picture is painted with, `layout` the room it takes; a source
// that is not found leaves both at 0.
void THTMLLayout::ImageTag(TPass pass, const String& attrs, const TRect& rect, Integer& cl)
{
    const String upper = AnsiUpperCase(attrs);
    ++FImageCount;
    const Integer t = TextHeight();
    TPoint at{cl, FLineTop};
    String src, value;
    AttrValue(attrs, "SRC", src, true);
    const Integer width = AttrValue(attrs, "WIDTH", value) ? LeadingInteger(value) : 0;
    const Integer height = AttrValue(attrs, "HEIGHT", value) ? LeadingInteger(value) : 0;
    String align, floating;
    AttrValue(attrs, "ALIGN", align);
    AttrValue(attrs, "FLOAT", floating);
    if (floating == "LEFT") at.X = FArea.Left;
    TSize layout{0, 0}, drawing{0, 0};
    // Places an image that is lower than the text: with text 20 high and an image of 10, MIDDLE
    // moves it down by 5, TOP by 0 and anything else by 10, to the bottom.
    auto offsetFor = [&](Integer h) {
        if (h >= t) return 0;
        return align == "MIDDLE" ? (t - h) / 2 : (align == "TOP" ? 0 : t - h);
    };
    const String upperSrc = AnsiUpperCase(src);
    if (Copy(upperSrc, 1, 4) == "IDX:") {
        const Integer index = LeadingInteger(Copy(src, 5));
        // An index outside the list takes no room and draws nothing.
        if (P.ImageList && index >= 0 && index < P.ImageList->Count()) {
            layout = TSize{P.ImageList->Width(), P.ImageList->Height()};
            if (pass == pDraw) DrawListImage(index, P.PrinterOutput ? at : TPoint{at.X, at.Y + offsetFor(layout.cy)});
        }
    } else if (Copy(upperSrc, 1, 5) == "SSYS:" || Copy(upperSrc, 1, 5) == "LSYS:") {
        // Called in every pass, as it also gives the size; it paints only when drawing.
        DrawSystemIcon(C, at.X, at.Y, layout, P.PrinterScale, P.PrinterOutput, pass == pDraw, upperSrc[1] == u'L',
                       Copy(src, 6));
    } else if (TGraphic* picture = Picture(src)) {
        drawing = TSize{picture->Width(), picture->Height()};
        // With just one side given, the other follows in proportion: a picture of 200 by 100 with
        // WIDTH="50" is drawn 50 by 25.
        if (width > 0 && height > 0) drawing = TSize{width, height};
        else if (width > 0) drawing = TSize{width, RoundEven(picture->Height() * double(width) / picture->Width())};
        else if (height > 0) drawing = TSize{RoundEven(picture->Width() * double(height) / picture->Height()), height};
        if (floating == "RIGHT") at.X = rect.Right - drawing.cx;
        auto* html = dynamic_cast<THTMLPicture*>(picture);
        if (pass == pDraw && (width > 0 || height > 0)) {
            if (html) html->SetStretch(true);
            C.StretchDraw(TRect{at.X, at.Y, at.X + drawing.cx, at.Y + drawing.cy}, *picture);
        } else if (pass == pDraw && html) {
            // An animation shows its current frame at the frame's place over the background.
            if (html->FrameCount() > 1) {
                // The frame may be smaller than the animation, so the place of the largest one is
                // cleared first; otherwise parts of the frame before would stay visible.
                const TColor pen = C.Pen().Color(), brush = BrushColor(C);
                C.Pen().SetColor(FEntryBrush);
                SetBrushColor(C, FEntryBrush);
                C.Rectangle(at.X, at.Y, at.X + html->MaxWidth(), at.Y + html->MaxHeight());
                C.Pen().SetColor(pen);
                SetBrushColor(C, brush);
            }
            C.Draw(at.X + html->FrameXPos(), at.Y + html->FrameYPos() + offsetFor(drawing.cy), *picture);
        } else if (pass == pDraw) {
            C.Draw(at.X, at.Y + offsetFor(drawing.cy), *picture);
        }
        if (width > 0 || height > 0)
            layout = P.DpiScale > 0 ? TSize{RoundEven(P.DpiScale * drawing.cx), RoundEven(drawing.cy * P.DpiScale)}
                                    : TSize{MulDiv(drawing.cx, C.GetDeviceCaps(LOGPIXELSX), 96),
                                            MulDiv(drawing.cy, C.GetDeviceCaps(LOGPIXELSY), 96)};
        else if (html)
            layout = TSize{html->MaxWidth(), html->MaxHeight()};
        else
            layout = drawing;
    }
    // Must come before the image is added to the line, since FLineWidth is still its left edge
    // here.
    if (FLineWidth < P.PointX - rect.Left && P.PointX - rect.Left < FLineWidth + layout.cx && FLineTop < P.PointY &&
        P.PointY < FLineTop + layout.cy && FInAnchor) {
        FImageHit = true;
        R.LinkHref = FHref;
        if (!FTitle.IsEmpty()) R.LinkTitle = FTitle;
    }
    // An image that does not fit in the rest of the line goes to the next one, with its tag left
    // unread. One at least as wide as the whole room stays here, because it would be put off on
    // every line without end.
    if (rect.Width() < FLineWidth + layout.cx && layout.cx < rect.Width()) {
        FStopped = true;
        // The next line reads the tag again and counts it then.
        --FImageCount;
        return;
    }
    FLineWidth += layout.cx + 2;
    cl += layout.cx + 2;
    FLineHeight = std::max(FLineHeight, layout.cy);
    // Lifts the text beside a taller image: in a line of 48 with text of 16, TOP raises it by 32
    // and MIDDLE by 16.
    if (Pos("ALIGN", upper) > 0) {
        if (Pos("\"TOP", upper) > 0) FTextRaise = std::max(0, FLineHeight - t);
        else if (Pos("\"MIDDLE", upper) > 0) FTextRaise = std::max(0, (FLineHeight - t) / 2);
    }
    if (Pos("WRAP", upper) > 0) {
        FLineHeight = t;
        FTextRaise = 0;
    }
    if (floating == "LEFT") {
        // The text of this line moves up to the top of the floating image. When drawing, the
        // line's height is then cut to that of the text, so the next line follows directly below
        // it, beside the image, while FFloatLeft keeps it clear. The measuring pass keeps the full
        // height, which places the image.
        FTextRaise = FLineHeight - t;
        FFloatLeft = drawing.cx + 2;
        FFloatHeight = drawing.cy;
        if (pass == pDraw) FLineHeight = t;
    } else if (floating == "RIGHT") {
        FTextRaise = std::max(0, FLineHeight - t);
        FFloatRight = drawing.cx + 2;
        FFloatHeight = drawing.cy;
        if (pass == pDraw) FLineHeight = t;
        // Marks the line as full, so that a following word wraps to the next line.
        FLineWidth = FArea.Right;
    }
}

void THTMLLayout::ListItem(TPass pass, const String& attrs, const TRect& rect, Integer& cl)
{
    String type, name, value;
    AttrValue(attrs, "TYPE", type);
    AttrValue(attrs, "NAME", name);
    const TColor color = AttrValue(attrs, "COLOR", value) ? ColorValue(value) : clNone;
    // The indent counts as part of the line's width in each pass, so that words wrap at the right
    // place.
    FLineWidth += FListUnit * FListLevel;
    // A second item in the same line is left for the next one, so items start on lines of their
    // own even without closing tags.
    if (FListOnLine) {
        FStopped = true;
        return;
    }
    FListOnLine = true;
    // The bullet stands one unit left of the text: at level 2 with a unit of 12 it is drawn at 12,
    // and the text starts at 24.
    cl += FListUnit * (FListLevel - 1);
    if (pass == pDraw && !FHidden) {
        const Integer top = rect.Top;
        if (!type.IsEmpty()) {
            if (type == "SQUARE" || type == "CIRCLE") {
                const TColor brush = BrushColor(C);
                C.Pen().SetColor(color);
                SetBrushColor(C, color);
                if (type == "SQUARE") C.Rectangle(cl, top + 2, cl + 8, top + 10); else C.Ellipse(cl, top + 2, cl + 8, top + 10);
                SetBrushColor(C, brush);
            } else if (type == "IMAGE" && P.Pictures) {
                TGraphic* picture = P.Pictures->FindPicture(name);
                if (picture && !picture->Empty()) {
                    C.Draw(cl, top + 2, *picture);
                    // Room for a picture 12 wide is already in the indent; a wider one pushes the
                    // text on by the rest.
                    if (picture->Width() > 12) cl += picture->Width() - 12;
                }
            }
        } else {
            // The bullet borrows the canvas font, which the item's text needs back unchanged.
            const String fontName = C.Font().Name();
            const TColor fontColor = C.Font().Color();
            if (color != clNone) C.Font().SetColor(color);
            C.Font().SetName("Symbol");
            String bullet;
            if (FOrdered) {
                // The number goes up only here, in the drawing pass, so each item is counted once
                // although its tag is read twice.
                bullet = IntToStr(FListNumber++) + ". ";
                TRect r{cl, top, rect.Right, rect.Bottom};
                DrawText(C.Handle(), bullet, -1, &r, 0);
                cl += C.TextWidth(bullet) - 12;
            } else {
                // Odd levels get the dot and even ones the "o", so that nested lists can be told
                // apart.
                bullet = FListLevel % 2 == 1 ? String(u"\u00B7") : String("o");
                TRect r{cl, top, rect.Right, rect.Bottom};
                DrawText(C.Handle(), bullet, -1, &r, 0);
            }
            C.Font().SetName(fontName);
            C.Font().SetColor(fontColor);
        }
    }
    cl += FListUnit;
}

// The alignment, indent and line height are set in every pass. It is the measuring pass that
// counts for them, since Run places the line with these values before the second pass.
void THTMLLayout::Paragraph(TPass pass, const String& attrs, const TRect& rect)
{
    String value;
    if (AttrValue(attrs, "ALIGN", value)) {
        if (Pos("RIGHT", value) > 0) FAlign = 1;
        if (Pos("LEFT", value) > 0) FAlign = 0;
        if (Pos("CENTER", value) > 0) FAlign = 2;
    }
    if (AttrValue(attrs, "INDENT", value)) FParaIndent = LeadingInteger(value);
    if (AttrValue(attrs, "LINE-HEIGHT", value)) {
        FLineHeightFactor = LeadingFloat(value);
        // A factor of 0 would leave the line without any height.
        if (FLineHeightFactor == 0) FLineHeightFactor = 1.0;
    }
    if (AttrValue(attrs, "FLOAT", value) && (value == "LEFT" || value == "RIGHT")) {
        FParaFloat = value == "LEFT" ? 1 : 2;
        FFloatReturn = TPoint{rect.Left, rect.Top};
    }
    String to;
    if (AttrValue(attrs, "BGCOLOR", value) && !P.IsSelected && pass == pDraw) {
        // Line had passed its own background step before this tag was read, so the first line is
        // painted here; the flag makes Line paint the following ones.
        FParaBack = true;
        if (AttrValue(attrs, "BGCOLORTO", to)) {
            C.Pen().SetColor(ColorValue(value));
            FillGradientRect(C, ColorValue(value), ColorValue(to), true, TRect{FArea.Left, rect.Top, FArea.Right, rect.Bottom + 2},
                             64, clNone);
            SetBrushColor(C, clNone);
        } else {
            // Kept for the closing tag, which puts the brush back when the text is not selected.
            FSavedParaBrush = BrushColor(C);
            FSavedPen = C.Pen().Color();
            SetBrushColor(C, ColorValue(value));
            C.Pen().SetColor(ColorValue(value));
            C.Rectangle(FArea.Left, rect.Top, FArea.Right, rect.Bottom);
        }
    }
}

void THTMLLayout::DrawListImage(Integer index, TPoint at)
{
    if (!P.PrinterOutput) {
        P.ImageList->Draw(C, at.X, at.Y, index, true);
        return;
    }
    TBitmap image;
    P.ImageList->GetBitmap(index, image);
    StretchBitmapToCanvas(C, TRect{at.X, at.Y, at.X + RoundEven(image.Width() * P.PrinterScale),
                                   at.Y + RoundEven(image.Height() * P.PrinterScale)}, image);
}

// Background pictures of the page: an image-list image or a shell icon once at the line, a named
// or URL picture tiled over the area (down its right edge for BGTOPRIGHT), clipped to it.
void THTMLLayout::PageBackground(const String& attrs, const TRect& rect, Integer cl)
{
    String value, to;
    // The three names are looked at in turn, and each one present is drawn, over those before it.
    // A source that cannot be used is passed over without ending the loop.
    for (const char* name : {"BACKGROUND", "BGTOPLEFT", "BGTOPRIGHT"}) {
        if (!AttrValue(attrs, name, value, true)) continue;
        const bool right = std::string(name) == "BGTOPRIGHT";
        const String upper = AnsiUpperCase(value);
        if (Copy(upper, 1, 4) == "IDX:") {
            const Integer index = LeadingInteger(Copy(value, 5));
            if (!P.ImageList || index < 0 || index >= P.ImageList->Count()) continue;
            // At the right the image ends at the line's right edge; the printer ignores this and
            // starts at the pen position.
            DrawListImage(index, TPoint{right && !P.PrinterOutput ? rect.Right - P.ImageList->Width() : cl, FLineTop});
            continue;
        }
        if (Copy(upper, 1, 5) == "SSYS:" || Copy(upper, 1, 5) == "LSYS:") {
            // at the right, a shell icon stands off by the image list's image width like an image
            // of the list; without a list, by its own width
            const bool large = upper[1] == u'L';
            const Integer width = P.ImageList ? P.ImageList->Width() : ShellIconSize(large);
            TSize size;
            DrawSystemIcon(C, right ? rect.Right - width : cl, FLineTop, size, P.PrinterScale, P.PrinterOutput, true,
                           large, Copy(value, 6));
            continue;
        }
        TGraphic* picture = Picture(value);
        if (!picture) continue;
        const TRegion area(FArea);
        // Tiles run past the right and bottom edges when the area is no multiple of their size;
        // the clipping cuts them off and is taken away after the last one.
        C.SelectClipRgn(&area);
        for (Integer y = FArea.Top; y < FArea.Bottom; y += picture->Height())
            for (Integer x = right ? FArea.Right - picture->Width() : FArea.Left; x < FArea.Right; x += picture->Width()) {
                C.Draw(x, y, *picture);
                // A picture at the right forms a single column.
                if (right) break;
            }
        C.SelectClipRgn(nullptr);
    }
    if (!AttrValue(attrs, "BGCOLOR", value)) return;
    const TColor first = ColorValue(value);
    if (AttrValue(attrs, "BGCOLORTO", to)) {
        String dir;
        // Left to right unless DIR names something other than "H".
        const bool horizontal = !AttrValue(attrs, "DIR", dir) || dir == "H";
        C.Pen().SetColor(first);
        FillGradientRect(C, first, ColorValue(to), horizontal, FArea, 64, clNone);
        SetBrushColor(C, clNone);
        return;
    }
    // The pen is put back below, but the brush keeps the page colour for the text that follows.
    FSavedBrush = BrushColor(C);
    const TColor pen = C.Pen().Color();
    SetBrushColor(C, first);
    C.Pen().SetColor(first);
    C.Rectangle(FArea.Left - 2, FArea.Top, FArea.Right, FArea.Bottom);
    C.Pen().SetColor(pen);
}

}  // namespace

// Every call works with a new layout object, so no fonts, counters or floats pass from one call to
// the next. What does last is the caller's picture cache, where pictures loaded by an earlier call
// are found again.
bool RenderMiniHTML(TCanvas& DrawCanvas, const String& Markup, TRect Area, const THTMLRenderParams& Params,
                    THTMLRenderResult& Result)
{
    THTMLLayout layout(DrawCanvas, Params, Result, Area);
    return layout.Run(Markup);
}
