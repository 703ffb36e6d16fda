// The mini-HTML text engine: the markup prepared (entities, line breaks), then laid out line by
// line; each line is measured first and then drawn, or hit-tested, from the same markup.
#include "graphics/GxGraphicsHTMLEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GxUtils.h"
#include "graphics/PictureContainer.h"
#include "platform/rtl/FileSys.h"
#include "platform/stdctrls/ImgList.h"

namespace {

using U16 = std::u16string;

// Only the ASCII letters a to z change and the length stays the same, so an index found in the
// upper-cased copy is also valid in the original. Attribute, XValue and NamedPicture rely on this
// to search in one string and cut from the other.
U16 Upper(U16 s)
{
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return s;
}

// The search resumes after the inserted text, so what a replacement produces is not matched again
// in the same call; PrepareGraphicsHTML repeats the call for that reason. The text searched for
// must not be empty, since an empty one matches at every position and the loop would not end.
void ReplaceAll(U16& s, const U16& from, const U16& to)
{
    for (size_t at = s.find(from); at != U16::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The value of a numeric entity as text: one character, a surrogate pair above $FFFF, or for
// the pictographs from 126980 up a tag the layout consumes without drawing.
U16 EntityText(long value)
{
    // The tag starts with J, which no branch of Tag matches, so it adds no width and no plain
    // text. 128512 is $1F600 and leaves the character $F600 inside the tag.
    if (value >= 126980) return u"<J " + U16(1, static_cast<char16_t>(value & 0xFFFF)) + u" >";
    if (value < 0x10000) return U16(1, static_cast<char16_t>(value));
    const long v = value - 0x10000;
    // For 119070, which is $1D11E, v is $D11E: the upper bits give $D834 and the lower ten give
    // $DD1E.
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

// Numeric entities "&#nnn;" (one to six decimal digits) and "&#xhhh;" (the whole hexadecimal
// value) become their characters; an entity that does not read stays as text.
U16 DecodeNumericEntities(const U16& s)
{
    const size_t first = s.find(u"&#");
    // Only the first numeric entity is looked at here: when a second "&" stands directly before
    // it, the whole text comes back undecoded, later entities included.
    if (first == U16::npos || (first > 0 && s[first - 1] == u'&')) return s;
    U16 out;
    size_t at = 0;
    while (at < s.size()) {
        const size_t start = s.find(u"&#", at);
        if (start == U16::npos) {
            out += s.substr(at);
            break;
        }
        out += s.substr(at, start - at);
        // The ";" is searched from the start of the entity through the whole rest of the text, so
        // the one found may belong to something much later; the distance test below sorts that
        // out.
        const size_t semi = s.find(u';', start);
        if (semi == U16::npos) {
            out += s.substr(start);   // no ";" anywhere after: the rest is text
            break;
        }
        const bool hex = start + 2 < s.size() && (s[start + 2] == u'x' || s[start + 2] == u'X');
        const size_t digits = start + (hex ? 3 : 2);
        size_t end = semi;
        // Near means up to five decimal digits or six hexadecimal ones before the ";". In the near
        // case everything up to the ";" must be digits, so "&#6a;" is refused as a number. Six
        // decimal digits already count as far, and the digit scan then stops at the same ";".
        if (semi - start > 7 + (hex ? 2 : 0)) {
            // a ";" far away: the number ends at its first character that is no digit
            end = digits;
            while (end < s.size() && (hex ? IsHexDigit(s[end]) : IsDigit(s[end]))) ++end;
        }
        const U16 number = s.substr(digits, end - digits);
        // The limit of six digits keeps the value within 999999 or $FFFFFF, so stol cannot
        // overflow, and the digit test guarantees plain ASCII for the narrowing to std::string and
        // a number stol can read.
        const bool valid = !number.empty() && number.size() <= 6 &&
                           std::all_of(number.begin(), number.end(), hex ? IsHexDigit : IsDigit);
        const long value = valid ? std::stol(std::string(number.begin(), number.end()), nullptr, hex ? 16 : 10) : -1;
        // Refuses an unread number (-1), values above the last Unicode code point, and lone
        // surrogates, which would not form a character in UTF-16.
        if (value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            // Only the two opening characters are copied and the scan goes on right behind them.
            // That guarantees progress, and the refused digits and ";" follow as ordinary text.
            out += u"&#";
            at = start + 2;
            continue;
        }
        out += EntityText(value);
        at = std::min(end + 1, s.size());
    }
    return out;
}

// Lower case is left out because the test is made on upper-cased tags.
bool IsNameChar(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_'; }

// The value of an attribute: the text between the first two double quotes after its name, the
// name searched in the upper-cased tag after column `after` as a whole word followed by "=" (so
// that ID is not found in WIDTH); an empty name takes the first quoted value; empty when absent.
U16 Attribute(const U16& tag, const U16& upper, const char16_t* name, size_t after)
{
    const U16 key(name);
    // A start column beyond the tag is pulled back to its end, so a very short tag simply finds
    // nothing.
    size_t at = std::min(after, upper.size());
    if (!key.empty()) {
        // Every occurrence of the name is tried until one qualifies, so a rejected hit inside a
        // longer name does not hide the real attribute further on.
        for (at = upper.find(key, at); at != U16::npos; at = upper.find(key, at + 1)) {
            size_t next = at + key.size();
            while (next < upper.size() && upper[next] == u' ') ++next;
            // Looking for COLOR in a tag with BGCOLOR="red" hits at the C, but the G before it is
            // a name character, so the hit is refused although "=" follows. A key that itself
            // starts with a blank needs no such test.
            const bool wordStart = !IsNameChar(key[0]) || at == 0 || !IsNameChar(upper[at - 1]);
            if (wordStart && next < upper.size() && upper[next] == u'=') break;
        }
        if (at == U16::npos) return {};
    }
    // Double quotes are the sole delimiters of a value. The position comes from the upper-cased
    // copy, but the value is cut from the original tag, so names, addresses and identifiers keep
    // their case.
    const size_t open = tag.find(u'"', at);
    if (open == U16::npos) return {};
    const size_t close = tag.find(u'"', open + 1);
    return close == U16::npos ? U16() : tag.substr(open + 1, close - open - 1);
}

// The value after the first "x" of the tag ("<IN x=20>", "<OF x=\"20\">").
float XValue(const U16& tag)
{
    const size_t x = Upper(tag).find(u'X');
    if (x == U16::npos) return 0;
    // Characters before the first digit, such as "=" or a quote, are skipped, and the first
    // character after the digits ends the number. At most six digits are taken, which keeps the
    // conversion in range; without digits the result is 0.
    U16 digits;
    for (size_t i = x + 1; i < tag.size(); ++i)
        if (IsDigit(tag[i]) && digits.size() < 6) digits += tag[i];
        else if (!digits.empty()) break;
    return digits.empty() ? 0 : static_cast<float>(std::stol(std::string(digits.begin(), digits.end())));
}

// A colour value: "#" and hexadecimal digits or a colour name; -1 (no colour) for an empty value
// and for hexadecimal digits that do not read, which set no colour as an empty value does.
TColor ColorOf(const U16& value)
{
    // Callers compare the result with -1 and then leave the current colour alone, so a missing
    // attribute changes nothing.
    if (value.empty()) return -1;
    if (value[0] != u'#') return TGxGraphics::TextToColor(String(value));
    try {
        return TGxGraphics::HTMLToColor(String(value));
    } catch (const EConvertError&) {
        return -1;
    }
}

// The text state that carries from run to run and from line to line.
struct TState {
    // The font name, size, styles and colour here are the wanted font. They reach the drawing
    // surface when ApplyFont is called, so changing a field alone has no visible effect.
    String FontName;
    float FontSize = 11;   // pixels, as the font-size helper takes them
    TFontStyles Styles;
    TColor Color = 0;
    // InAnchor spans the text between the opening and closing tags; AnchorHovered becomes true
    // once a run of that anchor lies under the mouse, and the closing tag then reports the hover
    // rectangle.
    bool InAnchor = false, AnchorHovered = false;
    Integer AnchorIndex = 0;
    String AnchorTarget;
    // Where the anchor began. The closing tag may come lines later, and these two give the start
    // of the hover rectangle.
    float AnchorStartX = 0, AnchorTop = 0;
    // The colour before the anchor, put back by its closing tag. There is one slot, so it holds
    // the colour for the latest opened anchor.
    TColor AnchorKeptColor = 0;
    bool Hidden = false, Sub = false, Sup = false, Shadow = false, Error = false, Blink = false;
    Integer ListLevel = 0;
    // A background waiting for the next drawn run; -1 means none. DrawRun paints it and resets it.
    TColor PendingBackground = -1;
    TColor HighlightKeptColor = 0;
    TFontStyles HighlightKeptStyles;
    // The start of each line, counted from the left edge of its box; negative means no offset, so
    // that 0 remains a usable offset.
    float XOffset = -1;
    TColor ParagraphColor = -1;   // the background of the open paragraph, outlining its further lines
};

// A picture at the left or right edge that the following lines flow beside.
struct TFloat {
    float Width = 0, Height = 0;
    bool Right = false;
};

// The measuring pass fills this and the drawing pass gets a copy. Because the copy begins with the
// final height, runs and pictures can be aligned to the bottom of the line from the first one on.
struct TLine {
    size_t End = 0;
    float Width = 0, Height = 0, SubOffset = 0, SupOffset = 0, Indent = 0;
    TGxGraphicsTextAlign Align = gtaLeading;
    std::vector<TFloat> Floats;   // the floating pictures met by the measuring pass
};

// Holds what both passes over a line share. RenderLine splits the markup into tags, pictures,
// controls and text runs. Tag changes the state, Picture and Control take space or ask for a new
// line, and DrawRun paints text. The graphics, options and result are kept as references and must
// outlive the object.
class THTMLLayout {
public:
    THTMLLayout(TGxGraphics& G, const TGxHTMLOptions& O, TGxHTMLResult& R) : G(G), O(O), R(R) {}

    // One line from `start`: measured (drawing false) or drawn in `box`.
    void RenderLine(const U16& text, size_t start, size_t stop, const TRectF& box, bool drawing, TState& s, TLine& line);

    TGxGraphics& G;
    const TGxHTMLOptions& O;
    TGxHTMLResult& R;
    // The state before any markup; closing font and blink tags go back to it.
    TState Entry;
    // Blinking text is given this fill colour in its off phase, so it keeps its place in the
    // layout while it changes colour.
    TColor EntryFill = 0;
    TRectF Area;   // the whole layout rectangle
    // DrawRun uses it as the height of a run's background, so that does not depend on the height
    // of a picture in the same line.
    float H = 0;   // height of "gh" at the start of the line
    // Set to the anchor count before each line is measured. If two anchors came before the line,
    // measuring numbers its first one 3, and drawing counts up from 2 to the same 3.
    Integer DrawnAnchors = 0;   // anchors met by the drawing pass so far
    bool OnAnchor = false;

private:
    void ApplyFont(const TState& s)
    {
        // Sends the complete state, not just what changed, so it also undoes temporary changes
        // made to the font for a shadow or a bullet.
        TGxGraphicsFont* f = G.Font();
        f->BeginUpdate();
        f->SetName(s.FontName);
        TGxUtils::SetFontSize(f, s.FontSize, 1);
        f->SetStyle(s.Styles);
        f->SetColor(s.Blink && !O.ABlinkPhase ? EntryFill : s.Color);
        f->EndUpdate();
    }
    TSizeF Measure(const String& text)
    {
        // Wrapping is off and the rectangle is far larger than a run, so the result is the run's
        // natural size in the font last applied. Call ApplyFont first.
        const TRectF r = G.CalculateText(text, TRectF{0, 0, 10000, 10000}, false, false);
        return {r.Width(), r.Height()};
    }
    bool MouseIn(const TRectF& r) const
    {
        // The right and bottom edges are excluded, so a point on the border of two adjoining
        // rectangles belongs to one of them.
        return O.AMouseX >= r.Left && O.AMouseX < r.Right && O.AMouseY >= r.Top && O.AMouseY < r.Bottom;
    }
    void DrawRun(const String& run, float x, float w, float h, const TRectF& box, const TLine& line, TState& s);
    bool Picture(const U16& tag, const U16& upper, float& x, const TRectF& box, bool drawing, TLine& line,
                 const TState& s);
    bool Control(const U16& tag, const U16& upper, float& x, const TRectF& box, bool drawing, TLine& line, bool any);
    void AreaBackground(const U16& tag, const U16& upper);
    TGraphic* NamedPicture(const U16& src, std::unique_ptr<THTMLPicture>& loaded) const;
    void Tag(const U16& tag, float& x, const TRectF& box, bool drawing, TState& s, TLine& line, bool& endLine,
             bool& itemSeen);
};

// Text of different sizes shares the bottom of the line: with a top of 100, a line height of 20
// and a run height of 12 the run starts at 108. Superscript and subscript then shift it by the
// line's offsets, so the line's height must be final before this is called.
void THTMLLayout::DrawRun(const String& run, float x, float w, float h, const TRectF& box, const TLine& line, TState& s)
{
    const float bottom = box.Top + line.Height;
    float y = bottom - h;
    if (s.Sup) y -= line.SupOffset;
    if (s.Sub) y += line.SubOffset;
    // The background is painted before the text and is used up by this run; later runs have none
    // until a tag sets it again.
    if (s.PendingBackground != -1) {
        G.Stroke()->SetKind(gskNone);
        G.SetFillColor(s.PendingBackground);
        G.DrawRectangle(TRectF{x, bottom - H, x + w, bottom});
        s.PendingBackground = -1;
    }
    // The shadow goes first so that the text lies over it. It borrows the font for its colour, and
    // ApplyFont gives the text its own colour back.
    if (s.Shadow && O.AShadowColor != -1) {
        G.Font()->SetColor(O.AShadowColor);
        G.DrawText(TRectF{x + O.AShadowOffset, y + O.AShadowOffset, x + w + O.AShadowOffset, y + h + O.AShadowOffset},
                   run, false, gtaLeading, gtaLeading, gttNone, 0, -1, -1, false);
        ApplyFont(s);
    }
    G.DrawText(TRectF{x, y, x + w, y + h}, run, false, gtaLeading, gtaLeading, gttNone, 0, -1, -1, false);
    if (s.Error) {
        // a red zigzag along the bottom of the line, 2 pixels across and 2 up and down
        G.Stroke()->BeginUpdate();
        G.Stroke()->SetKind(gskSolid);
        G.Stroke()->SetColor(255);
        G.Stroke()->SetWidth(1);
        G.Stroke()->EndUpdate();
        // Strokes that would pass the end of the run are left out. With x at 10 and a width of 7
        // they start at 10, 12 and 14, going up, down and up.
        for (float px = x; px + 2 <= x + w; px += 2) {
            const bool up = static_cast<int>((px - x) / 2) % 2 == 0;
            G.DrawLine(TPointF{px, bottom - (up ? 0 : 2)}, TPointF{px + 2, bottom - (up ? 2 : 0)});
        }
    }
}

// A picture by address: a name in the picture container, "FILE://" and a path, or Base64 data
// after "DATA:" and "BASE64,"; one loaded here is kept in `loaded`.
TGraphic* THTMLLayout::NamedPicture(const U16& src, std::unique_ptr<THTMLPicture>& loaded) const
{
    const U16 srcUpper = Upper(src);
    // The markers are looked for in upper case, while the data is cut from the original because
    // Base64 depends on case. The 7 is the length of "BASE64,".
    if (const size_t b64 = srcUpper.find(u"BASE64,"); srcUpper.find(u"DATA:") != U16::npos && b64 != U16::npos) {
        TPicture decoded;
        TGxUtils::LoadBitmapFromBase64(String(src.substr(b64 + 7)), &decoded, false);
        if (decoded.Graphic()) {
            loaded = std::make_unique<THTMLPicture>();
            loaded->Assign(&decoded);
        }
    } else if (srcUpper.rfind(u"FILE://", 0) == 0) {
        // Skips the seven characters of the prefix; what follows is taken as the path, and a file
        // that does not exist leaves the result null.
        const String file(src.substr(7));
        if (FileExists(file)) {
            loaded = std::make_unique<THTMLPicture>();
            loaded->LoadFromFile(file);
        }
    } else if (src.find(u':') == U16::npos && O.APictureContainer) {
        return O.APictureContainer->FindPicture(String(src));
    }
    // The returned picture belongs to `loaded`, so the caller must keep that pointer alive until
    // drawing is finished. A picture from the container is returned above without being put there.
    // Null means that nothing was found.
    return loaded.get();
}

// False means one thing: the picture does not fit and the line has to end before it. A picture
// that is missing or invalid returns true, so the layout passes over the tag without reserving
// space.
bool THTMLLayout::Picture(const U16& tag, const U16& upper, float& x, const TRectF& box, bool drawing, TLine& line,
                          const TState& s)
{
    const U16 src = Attribute(tag, upper, u"SRC", 3);
    std::unique_ptr<THTMLPicture> loaded;
    // Declared here, outside the branch, because `picture` may point to it until the drawing at
    // the end.
    TBitmap listed;   // an image of the image list
    TGraphic* picture = nullptr;
    float pw = 0, ph = 0;
    bool fromList = false;
    if (Upper(src).rfind(u"IDX:", 0) == 0) {
        const Integer n = StrToIntDef(Trim(String(src.substr(4))), -1);
        // Index text that is no number becomes -1 and is dropped here together with indexes beyond
        // the list.
        if (!O.AImageList || n < 0 || n >= O.AImageList->Count()) return true;
        // transparent pixels in a colour of their own that the picture leaves out
        constexpr TColor Transparent = 0xFF00FF;
        O.AImageList->GetBitmap(n, listed, Transparent);
        listed.SetTransparentMode(TTransparentMode::tmFixed);
        listed.SetTransparentColor(Transparent);
        listed.SetTransparent(true);
        picture = &listed;
        const float scale = TGxUtils::GetDPIScale(nullptr, -1);
        // List images are enlarged by the DPI scale: 16 pixels at a scale of 1.25 become 20. Other
        // pictures start from their own pixel size.
        pw = std::nearbyint(static_cast<float>(O.AImageList->Width()) * scale);
        ph = std::nearbyint(static_cast<float>(O.AImageList->Height()) * scale);
        fromList = true;
    } else {
        picture = NamedPicture(src, loaded);
        // Sizes of zero or less are refused here because the proportional sizing below divides by
        // them.
        if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) return true;
        pw = static_cast<float>(picture->Width());
        ph = static_cast<float>(picture->Height());
    }

    const U16 ws = Attribute(tag, upper, u"WIDTH", 3), hs = Attribute(tag, upper, u"HEIGHT", 3);
    const float aw = ws.empty() ? 0 : static_cast<float>(StrToIntDef(String(ws), 0));
    const float ah = hs.empty() ? 0 : static_cast<float>(StrToIntDef(String(hs), 0));
    float w = pw, h = ph;
    // One given side fixes the other in proportion: a 200 by 100 picture with WIDTH 50 becomes 50
    // by 25. With both given the proportions may change. List images ignore both attributes.
    if (!fromList) {
        if (!ws.empty() && !hs.empty()) w = aw, h = ah;
        else if (!ws.empty()) w = aw, h = std::nearbyint(ph * aw / pw);
        else if (!hs.empty()) h = ah, w = std::nearbyint(pw * ah / ph);
    }
    // A list image can be suppressed on its own; it still takes its space, so the layout stays the
    // same.
    const bool draw = drawing && !O.AHitTestOnly && !(fromList && O.ANoImageListDraw);

    const U16 floating = Upper(Attribute(tag, upper, u"FLOAT", 3));
    if (!fromList && (floating == u"LEFT" || floating == u"RIGHT")) {
        // at the edge from the line's top; this line's text starts beside a left one
        const bool right = floating == u"RIGHT";
        const TRectF at = right ? TRectF{box.Right - w, box.Top, box.Right, box.Top + h}
                                : TRectF{box.Left, box.Top, box.Left + w, box.Top + h};
        if (draw) G.DrawBitmap(picture, at);
        // Recorded while measuring, because that is the line DrawGraphicsHTML reads its floats
        // from. Two pixels are added as a gap to the text.
        if (!drawing) {
            line.Floats.push_back({w + 2, h, right});
            if (s.InAnchor && MouseIn(at)) R.AAnchor = s.AnchorTarget;
        }
        // The text moves over only when nothing stands on the line yet. A floating picture met
        // after some text does not shift this line, and it never raises the line's height.
        if (!right && x <= box.Left) x = box.Left + w + 2;
        return true;
    }

    const float available = box.Width();
    // With 100 available and 60 used, a width of 40 still fits and 41 moves to the next line. At
    // the start of a line, or when the picture is as wide as the whole line, it is placed anyway,
    // since a new line would not help.
    if (O.AWordWrap && x > box.Left && x - box.Left + w >= available + 1 && w < available) return false;
    // Must come before `top` is computed. While measuring, `top` is provisional because a later
    // item may still raise the line; when drawing, the height is already final.
    line.Height = std::max(line.Height, h);
    float top = box.Top + line.Height - h;   // at the bottom of the line
    if (fromList) {
        const U16 align = Upper(Attribute(tag, upper, u"ALIGN", 3));
        if (align == u"TOP") top = box.Top;
        else if (align == u"MIDDLE") top = box.Top + (line.Height - h) / 2;
    }
    if (draw) G.DrawBitmap(picture, TRectF{x, top, x + w, top + h});
    if (!drawing && s.InAnchor && MouseIn(TRectF{x, box.Top, x + w, box.Top + h})) R.AAnchor = s.AnchorTarget;
    x += w + 2;
    return true;
}

// A control: check box, radio button, button, or an edit, password or combo box that only takes
// space.  The line ends before one that does not fit.
bool THTMLLayout::Control(const U16& tag, const U16& upper, float& x, const TRectF& box, bool drawing, TLine& line,
                          bool any)
{
    constexpr size_t After = 8;
    const U16 type = Upper(Attribute(tag, upper, u"TYPE", After));
    const U16 widthText = Attribute(tag, upper, u"WIDTH", After);
    const bool mark = type == u"CHECK" || type == u"RADIO";
    // Types other than check box and radio button need a width; without one the control is skipped
    // and takes no space.
    if (widthText.empty() && !mark) return true;
    const Integer height = StrToIntDef(String(Attribute(tag, upper, u"HEIGHT", After)), 25);
    // A height of 40 asks for a line of 38. Heights up to 25, which is also the default, give the
    // fixed 16 or 23.
    const float lineHeight = height > 25 ? static_cast<float>(height - 2) : mark ? 16.0f : 23.0f;
    float w = 0, h = 0;
    if (mark) {
        // At a scale of 1.5 a mark is 26 pixels square: 24 plus 2.
        w = h = std::nearbyint(static_cast<float>(O.AScale) * 16) + 2;
    } else {
        w = static_cast<float>(StrToIntDef(String(widthText), 0));
        h = type == u"BUTTON" ? 22 : type == u"COMBO" ? 25 : Measure("gh").cy + 10;
    }
    // False makes the caller end the line before this control. A control that is first on its
    // line, or as wide as the line, is placed regardless, so the layout moves on.
    if (O.AWordWrap && any && x - box.Left + w >= box.Width() + 1 && w < box.Width()) return false;
    line.Height = std::max(line.Height, lineHeight);
    // Centred in the line, so the rectangle is final in the drawing pass, when the height is
    // known. The result below is written in both passes and the drawing pass overwrites the
    // measured rectangle.
    const float top = box.Top + (line.Height - h) / 2;
    const TRectF r{x, top, x + w, top + h};
    const String id(Attribute(tag, upper, u"ID", After)), value(Attribute(tag, upper, u"VALUE", After));
    // In a hit-test call a control can also be asked for by its identifier, wherever the mouse is;
    // an empty identifier takes no part in that.
    if (MouseIn(r) || (O.AHitTestOnly && !id.IsEmpty() && id == O.AControlID)) {
        // Marks the hit as a control instead of a link. As it is not empty, it also makes
        // DrawGraphicsHTML return true.
        R.AAnchor = "ctrl";
        R.AControlRect = r;
        R.AControlID = id;
        R.AControlValue = value;
        R.AControlType = String(type);
        if (drawing) OnAnchor = true;
    }
    if (drawing && !O.AHitTestOnly) {
        const bool focused = O.AControlFocus && id == O.AFocusedControlID;
        const bool checked = UpperCase(value) == "TRUE";
        if (type == u"CHECK") G.DrawCheckBox(r, checked, focused, true, static_cast<float>(O.AScale));
        else if (type == u"RADIO") G.DrawRadioButton(r, checked, focused, true, static_cast<float>(O.AScale));
        else if (type == u"BUTTON") {
            G.DrawButton(r, false, focused, true, false, static_cast<float>(O.AScale));
            G.DrawText(r, value, false, gtaCenter, gtaCenter, gttNone, 0, -1, -1, false);
        }
    }
    x += w + 2;
    return true;
}

// The area background: pictures tiled and in the top corners, or one colour over the rectangle.
void THTMLLayout::AreaBackground(const U16& tag, const U16& upper)
{
    constexpr size_t After = 5;
    std::unique_ptr<THTMLPicture> loaded;
    // The size test matters because the loops below advance by the tile's width and height and
    // would not end with zero.
    if (TGraphic* tile = NamedPicture(Attribute(tag, upper, u"BACKGROUND", After), loaded);
        tile && !tile->Empty() && tile->Width() > 0 && tile->Height() > 0) {
        const float w = static_cast<float>(tile->Width()), h = static_cast<float>(tile->Height());
        // The last column and row may reach past the area: an area 100 wide with tiles of 40 gets
        // them at 0, 40 and 80, the last ending at 120.
        for (float y = Area.Top; y < Area.Bottom; y += h)
            for (float x = Area.Left; x < Area.Right; x += w) G.DrawBitmap(tile, TRectF{x, y, x + w, y + h});
    }
    for (const char16_t* corner : {u"BGTOPLEFT", u"BGTOPRIGHT"}) {
        std::unique_ptr<THTMLPicture> cornerLoaded;
        TGraphic* picture = NamedPicture(Attribute(tag, upper, corner, After), cornerLoaded);
        if (!picture || picture->Empty()) continue;
        const float w = static_cast<float>(picture->Width()), h = static_cast<float>(picture->Height());
        const float left = corner[4] == u'L' ? Area.Left : Area.Right - w;
        G.DrawBitmap(picture, TRectF{left, Area.Top, left + w, Area.Top + h});
    }
    const TColor color = ColorOf(Attribute(tag, upper, u"BGCOLOR", After));
    const TColor colorTo = ColorOf(Attribute(tag, upper, u"BGCOLORTO", After));
    if (colorTo != -1) {
        G.Stroke()->SetColor(colorTo);
    } else if (color != -1) {
        G.Stroke()->BeginUpdate();
        G.Stroke()->SetKind(gskSolid);
        G.Stroke()->SetColor(color);
        G.Stroke()->EndUpdate();
        G.SetFillColor(color);
        G.Fill()->SetKind(gfkSolid);
        G.DrawRectangle(Area);
    }
}

// The first matching prefix wins, so the order of the tests is part of the logic: an exact tag
// such as B or U stands before the shorter prefix that would also catch it, and the closing SUB,
// SUP and SHAD forms stand before the general closing S. A new tag must go before any prefix that
// covers it. Unknown tags change nothing.
void THTMLLayout::Tag(const U16& tag, float& x, const TRectF& box, bool drawing, TState& s, TLine& line,
                      bool& endLine, bool& itemSeen)
{
    const U16 upper = Upper(tag);
    auto is = [&](const char16_t* prefix) { return upper.rfind(prefix, 0) == 0; };
    // A hit-test call still runs the drawing pass for its positions, but this keeps it from
    // painting.
    const bool draw = drawing && !O.AHitTestOnly;
    if (is(u"<A")) {
        // anchors are counted by the measuring pass; the drawing pass finds the same indexes
        s.AnchorIndex = drawing ? ++DrawnAnchors : ++R.AAnchorCount;
        s.InAnchor = true;
        s.AnchorHovered = false;
        s.AnchorTarget = String(Attribute(tag, upper, u"", 2));
        s.AnchorStartX = x;
        s.AnchorTop = box.Top;
        // The focus index counts from 0 and anchor indexes from 1, so focus 0 is the first anchor.
        if (!drawing && s.AnchorIndex == O.AFocusAnchor + 1) R.AFocusAnchorText = s.AnchorTarget;
        const bool hovered = s.AnchorIndex == O.AHoverAnchor;
        // Kept before either colour change below, so the closing tag returns to the colour of the
        // surrounding text.
        s.AnchorKeptColor = s.Color;
        // Hover effects are set in the drawing state alone. The measuring state is the one carried
        // to the next line, and it never passes through DrawRun, so a background set there would
        // stay pending.
        if (drawing && (!O.AHoverOnly || hovered)) {
            if (O.AURLUnderline) s.Styles.Include(TFontStyle::fsUnderline);
            if (O.AHoverColor != -1) s.PendingBackground = O.AHoverColor;
            if (O.AHoverFontColor != -1) s.Color = O.AHoverFontColor;
        }
        // Unselected text takes the URL colour, which replaces the hover font colour set above
        // except on the hovered anchor under AHoverOnly.
        if (!O.ASelected && !(O.AHoverOnly && hovered && O.AHoverFontColor != -1)) s.Color = O.AURLColor;
    } else if (is(u"</A")) {
        if (s.InAnchor && s.AnchorHovered) {
            // An anchor that began on an earlier line is reported from the left edge of the box,
            // because its start position lies on another line. One begun at x 80 and top 0 that
            // ends at x 30 on a line from 20 to 38 gives a rectangle from the left edge to 30 and
            // from 0 to 38.
            R.AHoverRect = TRectF{s.AnchorTop < box.Top ? box.Left : s.AnchorStartX, s.AnchorTop, x, box.Top + line.Height};
            R.AMouseAnchor = s.AnchorIndex;
        }
        s.InAnchor = false;
        if (O.AURLUnderline) s.Styles.Exclude(TFontStyle::fsUnderline);
        // Drops a hover background that no run has used, so it does not colour the text after the
        // anchor.
        s.PendingBackground = -1;
        if (!O.ASelected) s.Color = s.AnchorKeptColor;
    } else if (is(u"<BL")) s.Blink = true;
    else if (is(u"<BO")) {
        if (draw && !O.ASelected) AreaBackground(tag, upper);
    }
    else if (is(u"<BR")) {
        // Written while measuring only, because the drawing pass reads the same tag again and
        // would double the break.
        if (!drawing) R.APlainText += "\r";
        endLine = true;
    } else if (is(u"<B>")) s.Styles.Include(TFontStyle::fsBold);
    else if (is(u"</B>")) s.Styles.Exclude(TFontStyle::fsBold);
    else if (is(u"</B")) {
        s.Blink = false;
        s.Color = Entry.Color;
    } else if (is(u"<E")) s.Error = drawing;
    else if (is(u"</E")) s.Error = false;
    else if (is(u"<F")) {
        if (const U16 face = Attribute(tag, upper, u"FACE", 5); !face.empty()) s.FontName = String(face);
        // The leading blank is part of the name searched for, so the attribute needs a blank
        // before it and BGCOLOR is not taken for it.
        if (const TColor c = ColorOf(Attribute(tag, upper, u" COLOR", 2)); c != -1 && !O.ASelected) s.Color = c;
        if (const TColor c = ColorOf(Attribute(tag, upper, u"BGCOLOR", 5)); c != -1 && drawing && !O.ASelected)
            s.PendingBackground = c;
        const U16 style = Attribute(tag, upper, u"STYLE", 5), styleUpper = Upper(style);
        const size_t fs = styleUpper.find(u"FONT-SIZE:"), pt = styleUpper.find(u"PT");
        if (fs != U16::npos && pt != U16::npos && pt > fs) {
            // In "font-size:12pt" the name is found at 0 and the unit at 12, so two characters
            // after the tenth are read and give 12. Text that is no number gives 8.
            s.FontSize = static_cast<float>(StrToIntDef(Trim(String(style.substr(fs + 10, pt - fs - 10))), 8));
        } else if (const U16 size = Attribute(tag, upper, u"SIZE", 5); !size.empty()) {
            static const float sizes[] = {8, 10, 12, 14, 16};
            const Integer n = StrToIntDef(String(size), 0);
            // Sizes 1 to 5 come from the table, so 3 gives 12; another number is used as the size
            // itself, so 18 gives 18.
            s.FontSize = n >= 1 && n <= 5 ? sizes[n - 1] : static_cast<float>(n);
        }
    } else if (is(u"</F")) {
        // Returns to the font the whole text started with, not to the one before the matching tag,
        // so nested font tags do not unwind step by step.
        s.FontName = Entry.FontName;
        s.FontSize = Entry.FontSize;
        if (!O.ASelected) {
            s.Color = Entry.Color;
            s.PendingBackground = -1;
        }
    } else if (is(u"<HI")) {
        // One level is kept: a second highlight opened inside the first overwrites these values.
        s.HighlightKeptColor = s.Color;
        s.HighlightKeptStyles = s.Styles;
        if (O.AHighlightTextColor != -1) s.Color = O.AHighlightTextColor;
        if (O.AHighlightColor != -1 && drawing) s.PendingBackground = O.AHighlightColor;
        s.Styles = s.Styles + O.AHighlightFontStyles;
    } else if (is(u"</H")) {
        s.Color = s.HighlightKeptColor;
        s.Styles = s.HighlightKeptStyles;
        s.PendingBackground = -1;
    } else if (is(u"<HR")) {
        if (draw) {
            const TColor c = ColorOf(Attribute(tag, upper, u"COLOR", 3));
            G.Stroke()->BeginUpdate();
            G.Stroke()->SetKind(gskSolid);
            G.Stroke()->SetColor(c == -1 ? 0 : c);
            G.Stroke()->SetWidth(1);
            G.Stroke()->EndUpdate();
            // One pixel below the line's height, which is known in the drawing pass; the rule
            // spans the box, not just the text.
            const float y = box.Top + line.Height + 1;
            G.DrawLine(TPointF{box.Left, y}, TPointF{box.Right, y});
        }
        endLine = true;
    } else if (is(u"<I>")) s.Styles.Include(TFontStyle::fsItalic);
    else if (is(u"</I")) s.Styles.Exclude(TFontStyle::fsItalic);
    else if (is(u"<IN")) x = std::max(x, box.Left + XValue(tag));
    else if (is(u"<OF")) {
        // Remembered in the state, so further lines start at the same column until the closing
        // tag.
        s.XOffset = XValue(tag);
        x = box.Left + s.XOffset;
    } else if (is(u"</O")) s.XOffset = -1;
    else if (is(u"<P")) {
        const U16 align = Upper(Attribute(tag, upper, u"ALIGN", 2));
        // Stored in the line, not the state. DrawGraphicsHTML reads alignment and indent after
        // measuring, when the line's width is known, and shifts the box handed to the drawing
        // pass.
        line.Align = align == u"RIGHT" ? gtaTrailing : align == u"CENTER" ? gtaCenter : gtaLeading;
        line.Indent = static_cast<float>(StrToIntDef(String(Attribute(tag, upper, u"INDENT", 2)), 0));
        const TColor c = ColorOf(Attribute(tag, upper, u"BGCOLOR", 2));
        const TColor colorTo = ColorOf(Attribute(tag, upper, u"BGCOLORTO", 2));
        if (c != -1 && colorTo == -1) {
            // Kept in both passes, so the state measured for this line hands it to the next one;
            // RenderLine outlines those further lines with it.
            s.ParagraphColor = c;
            if (draw) {
                G.Stroke()->SetKind(gskNone);
                G.SetFillColor(c);
                G.DrawRectangle(TRectF{box.Left, box.Top, box.Right, box.Top + line.Height});
            }
        } else if (colorTo != -1 && draw) {
            G.Stroke()->SetColor(colorTo);
        }
    } else if (is(u"</P")) {
        s.ParagraphColor = -1;
        endLine = true;
    } else if (is(u"</L")) endLine = true;
    else if (is(u"<SUB>")) s.Sub = true;
    else if (is(u"<SUP>")) s.Sup = true;
    else if (is(u"</SU")) s.Sub = s.Sup = false;
    else if (is(u"<SH")) s.Shadow = true;
    else if (is(u"</SH")) s.Shadow = false;
    else if (is(u"<S>")) s.Styles.Include(TFontStyle::fsStrikeOut);
    else if (is(u"</S")) s.Styles.Exclude(TFontStyle::fsStrikeOut);
    else if (is(u"<U>")) s.Styles.Include(TFontStyle::fsUnderline);
    else if (is(u"</U>") || (is(u"</U") && s.ListLevel < 1)) s.Styles.Exclude(TFontStyle::fsUnderline);
    else if (is(u"</U")) {
        --s.ListLevel;
        endLine = true;
    } else if (is(u"<U")) {
        // The underline tag was matched above, so another tag starting with U opens a list level.
        // The line ends here and the item begins on the next one.
        ++s.ListLevel;
        endLine = true;
    } else if (is(u"<L")) {
        // a list item: the bullet at (L - 1) x 12, the text at L x 12
        itemSeen = true;
        // At least 1, so an item outside any list has its bullet at 0 and its text at 12; on level
        // 2 they are at 12 and 24.
        const float level = static_cast<float>(std::max<Integer>(s.ListLevel, 1));
        const float bulletX = box.Left + (level - 1) * 12;
        x = box.Left + level * 12;
        if (draw && !s.Hidden) {
            const U16 type = Upper(Attribute(tag, upper, u"TYPE", 2));
            const TColor color = ColorOf(Attribute(tag, upper, u"COLOR", 2));
            if (type == u"SQUARE" || type == u"CIRCLE") {
                G.Stroke()->SetKind(gskNone);
                G.SetFillColor(color == -1 ? s.Color : color);
                const TRectF r{bulletX, box.Top + 2, bulletX + 8, box.Top + 10};
                if (type == u"SQUARE") G.DrawRectangle(r);
                else G.DrawEllipse(r);
            } else {
                // The bullet is drawn without bold, italic or underline, whatever the item's text
                // uses; ApplyFont afterwards restores the item's font.
                G.Font()->BeginUpdate();
                G.Font()->SetStyle({});
                if (color != -1) G.Font()->SetColor(color);
                G.Font()->EndUpdate();
                // Odd levels get the round bullet and even levels the letter o, so neighbouring
                // levels differ.
                const String bullet = static_cast<Integer>(level) % 2 == 1 ? String(u"\u2022") : String("o");
                const TSizeF size = Measure(bullet);
                const float bottom = box.Top + line.Height;
                G.DrawText(TRectF{bulletX, bottom - size.cy, bulletX + size.cx, bottom}, bullet, false, gtaLeading,
                           gtaLeading, gttNone, 0, -1, -1, false);
                ApplyFont(s);
            }
        }
    } else if (is(u"<IM")) {
        // handled by the caller, which may end the line before it
    } else if (is(u"<Z")) s.Hidden = true;
    else if (is(u"</Z")) s.Hidden = false;
    // Runs after every tag that comes through here, so the next Measure uses the new font and
    // drawing done by the tag leaves no changed font behind.
    ApplyFont(s);
}

// Works from `start` until the line is full, a tag ends it or `stop` is reached, and leaves in the
// line where it stopped and how wide it became. Both passes use the same wrapping tests, so a
// change to one branch must keep measured and drawn positions in step.
void THTMLLayout::RenderLine(const U16& text, size_t start, size_t stop, const TRectF& box, bool drawing, TState& s,
                             TLine& line)
{
    ApplyFont(s);
    if (drawing && !O.AHitTestOnly && s.ParagraphColor != -1) {
        // a further line of a paragraph with a background is outlined in it
        const TGxGraphicsFillKind kind = G.Fill()->Kind();
        G.Fill()->SetKind(gfkNone);
        G.Stroke()->BeginUpdate();
        G.Stroke()->SetKind(gskSolid);
        G.Stroke()->SetColor(s.ParagraphColor);
        G.Stroke()->SetWidth(1);
        G.Stroke()->EndUpdate();
        G.DrawRectangle(TRectF{box.Left, box.Top, box.Right, box.Top + line.Height});
        G.Fill()->SetKind(kind);
    }
    float x = box.Left + (s.XOffset >= 0 ? s.XOffset : 0);
    const float available = box.Width();
    // `any` tells that something has been placed, which permits wrapping; a tag alone does not set
    // it.
    bool itemSeen = false, any = false;
    size_t at = start;
    while (at < stop) {
        if (text[at] == u'<') {
            const size_t close = text.find(u'>', at);
            // A tag that is not closed before `stop` runs up to `stop`, so its text is not shown
            // as content.
            const size_t end = close == U16::npos || close >= stop ? stop : close + 1;
            const U16 tag = text.substr(at, end - at);
            const U16 upper = Upper(tag);
            // The position stays on the tag, so the next line begins with this item.
            if (upper.rfind(u"<L", 0) == 0 && (itemSeen || any)) break;   // a list item starts a line
            if (upper.rfind(u"<IM", 0) == 0 || upper.rfind(u"<C", 0) == 0) {
                // Inside hidden text a picture or control counts as placed without being looked
                // at, so it takes no space and is not hit.
                const bool placed = s.Hidden || (upper[1] == u'I' ? Picture(tag, upper, x, box, drawing, line, s)
                                                                  : Control(tag, upper, x, box, drawing, line, any));
                if (!placed) break;
                any = true;
                at = end;
                continue;
            }
            bool endLine = false;
            Tag(tag, x, box, drawing, s, line, endLine, itemSeen);
            at = end;
            if (endLine) break;
            continue;
        }
        size_t end = text.find(u'<', at);
        if (end == U16::npos || end > stop) end = stop;
        if (O.AWordWrap)
            if (const size_t blank = text.find(u' ', at); blank != U16::npos && blank < end) end = blank + 1;
        // With word wrap a run is one word with its trailing blank. The entities are replaced
        // after the split, so a no-break space does not offer a break, and a "<" from an entity is
        // not read as the start of a tag.
        U16 run = text.substr(at, end - at);
        ReplaceAll(run, u"&nbsp;", u" ");
        ReplaceAll(run, u"&lt;", u"<");
        ReplaceAll(run, u"&gt;", u">");
        const String runText(run);
        const TSizeF size = Measure(runText);
        // Hidden text goes into the plain text but gets no width, so copying or searching can
        // still see it.
        if (s.Hidden) {
            if (!drawing) R.APlainText += runText;
            at = end;
            continue;
        }
        // With 100 available and 70 used, a word of 30 stays and one of 31 moves to the next line.
        // A word as wide as the whole line is not moved, since it would fit no better there.
        if (O.AWordWrap && any && x - box.Left + size.cx >= available + 1 && size.cx < available) break;
        // After the wrapping test, so a word that moves to the next line is added once, when that
        // line is measured.
        if (!drawing) R.APlainText += runText;
        line.SubOffset = std::max(line.SubOffset, size.cy / 4);
        line.SupOffset = std::max(line.SupOffset, size.cy / 4);
        line.Height = std::max(line.Height, size.cy);
        // The height tested is the one reached so far while measuring and the full line height
        // while drawing, so the second pass can hit where the first did not.
        if (s.InAnchor && MouseIn(TRectF{x, box.Top, x + size.cx, box.Top + std::max(line.Height, size.cy)})) {
            s.AnchorHovered = true;
            if (!drawing) R.AAnchor = s.AnchorTarget;
            else OnAnchor = true;
        }
        if (drawing && !O.AHitTestOnly) DrawRun(runText, x, size.cx, size.cy, box, line, s);
        x += size.cx;
        any = true;
        at = end;
    }
    // Breaks above leave the position before the item that did not fit, so nothing is lost between
    // lines.
    line.End = at;
    line.Width = x - box.Left;
}

// Walks the markup once, answering where visible characters stand in it, for characters asked
// in increasing order: characters between "<" and ">" (both included) are not visible.
class TMarkupWalk {
public:
    explicit TMarkupWalk(const U16& text) : FText(text) {}
    // The index of visible character n (from 1), where n - 1 visible characters lie before it;
    // the end of the markup when there is none.
    size_t IndexOf(size_t n)
    {
        // On success the position stays on the character found, so the next call may ask for the
        // same number or a higher one. A lower number is already passed and would run to the end.
        for (; FAt < FText.size(); ++FAt) {
            const char16_t c = FText[FAt];
            const bool inTag = FInTag || c == u'<';
            if (!inTag && FSeen == n - 1) return FAt;
            // The ">" itself still counts as part of the tag; the character after it is visible
            // again.
            FInTag = inTag && c != u'>';
            if (!inTag) ++FSeen;
        }
        return FText.size();
    }

private:
    // A reference, not a copy, so the text must outlive the walk and must not change meanwhile.
    const U16& FText;
    size_t FAt = 0, FSeen = 0;
    bool FInTag = false;
};

}  // namespace

String PrepareGraphicsHTML(const String& AText)
{
    U16 s(AText.u16());
    if (s.find(u'&') != U16::npos) {
        // Ampersand entities go before the numeric ones are decoded, so a numeric entity whose own
        // "&" was written as an entity is decoded too. The loop repeats because one replacement
        // can produce another such entity, and it ends because each one shortens the text.
        s = TGxUtils::UnFixMarkup(String(s), false, false).u16();
        while (s.find(u"&amp;") != U16::npos) ReplaceAll(s, u"&amp;", u"&");
    }
    // Removes the angle brackets around the first "#" so that it shows as text instead of
    // vanishing as a tag: "<#12>" becomes "#12".
    if (const size_t hash = s.find(u"<#"); hash != U16::npos) {
        s.erase(hash, 1);
        if (const size_t close = s.find(u'>', hash); close != U16::npos) s.erase(close, 1);
    }
    s = DecodeNumericEntities(s);
    // Carriage returns become break tags and line feeds are dropped, so a CR LF pair gives one
    // break. As this follows the decoding, a numeric entity for 13 breaks the line as well.
    U16 out;
    for (char16_t c : s)
        if (c == u'\r') out += u"<BR>";
        else if (c != u'\n') out += c;
    return String(out);
}

bool DrawGraphicsHTML(TGxGraphics& AGraphics, const String& AText, const TRectF& ARect, const TGxHTMLOptions& AOptions,
                      TGxHTMLResult& AResult)
{
    AResult = TGxHTMLResult();
    THTMLLayout layout(AGraphics, AOptions, AResult);

    // what is put back at the end
    TGxGraphicsFont entryFont;
    entryFont.Assign(AGraphics.Font());
    const TGxGraphicsFillKind fillKind = AGraphics.Fill()->Kind();
    const TColor fillColor = AGraphics.Fill()->Color();
    const TGxGraphicsStrokeKind strokeKind = AGraphics.Stroke()->Kind();
    const TColor strokeColor = AGraphics.Stroke()->Color();

    TState state;
    state.FontName = entryFont.Name();
    // A font's height can be negative, so the absolute value gives the size in pixels.
    state.FontSize = static_cast<float>(std::abs(entryFont.Height()));
    state.Styles = entryFont.Style();
    state.Color = entryFont.Color();
    layout.Entry = state;
    layout.EntryFill = fillColor;

    const U16 text(PrepareGraphicsHTML(AText).u16());
    layout.Area = ARect;
    TRectF box = ARect;
    // floating pictures with the bottom of the space they take
    struct TActiveFloat {
        TFloat Float;
        float Bottom;
    };
    // Lives across lines: a picture met on one line narrows the following ones until they are
    // below it.
    std::vector<TActiveFloat> floats;
    size_t at = 0;
    auto trimFrom = [&](size_t i) {
        while (i < text.size() && text[i] == u' ') ++i;
        return i;
    };
    at = trimFrom(at);
    float gh = 0;
    while (at < text.size()) {
        // A copy, because measuring moves `state` on to the end of the line while drawing has to
        // begin from the same point as measuring.
        TState lineStart = state;
        layout.DrawnAnchors = AResult.AAnchorCount;
        AGraphics.Font()->Assign(&entryFont);
        TLine line;
        // the line flows beside the floating pictures it lies next to
        std::erase_if(floats, [&](const TActiveFloat& f) { return f.Bottom <= box.Top; });
        box.Left = ARect.Left;
        box.Right = ARect.Right;
        // The box is rebuilt from the full width for each line. In an area from 0 to 300, a left
        // float taking 52 leaves 52 to 300, and the full width returns once the float is dropped.
        for (const TActiveFloat& f : floats) {
            if (f.Float.Right) box.Right -= f.Float.Width;
            else box.Left += f.Float.Width;
        }
        layout.RenderLine(text, at, text.size(), box, false, state, line);
        // Added after measuring, so they narrow the lines after this one.
        for (const TFloat& f : line.Floats) floats.push_back({f, box.Top + f.Height});
        {
            // height of "gh" in the font of the line's start
            TState probe = lineStart;
            TGxGraphicsFont* f = AGraphics.Font();
            f->SetName(probe.FontName);
            TGxUtils::SetFontSize(f, probe.FontSize, 1);
            f->SetStyle(probe.Styles);
            gh = AGraphics.CalculateText("gh", TRectF{0, 0, 10000, 10000}, false, false).Height();
            layout.H = gh;
        }
        // Guarantees progress when nothing was consumed, for example when an offset line cannot
        // take its first picture: the position moves past the next tag, or to the end of the text.
        if (line.End == at) line.End = text.find(u'>', at) == U16::npos ? text.size() : text.find(u'>', at) + 1;
        ++AResult.ALineCount;
        // Added before drawing, so the extra space lies above the bottom-aligned text.
        line.Height += static_cast<float>(AOptions.ALineSpacing);

        TRectF placed{box.Left, box.Top, box.Right, box.Top + line.Height};
        if (line.Align == gtaTrailing) placed.Left = std::max(placed.Left, box.Right - line.Width);
        else if (line.Align == gtaCenter && box.Width() - line.Width > 0) placed.Left += (box.Width() - line.Width) / 2;
        placed.Left += line.Indent;
        placed.Right += line.Indent;
        const float step = line.Height + line.SubOffset + line.SupOffset;
        placed.Bottom = box.Top + step;
        AResult.AWidth = std::max(AResult.AWidth, line.Width + line.Indent + 2);

        if (!AOptions.ACalculateOnly) {
            TState drawState = lineStart;
            TLine drawn = line;
            drawn.Height = line.Height;
            // Stops at the measured end, and the drawing state is thrown away afterwards; `state`
            // from the measuring pass goes on to the next line.
            layout.RenderLine(text, at, line.End, placed, true, drawState, drawn);
        }
        box.Top += step;
        AResult.AHeight += step;
        // Blanks at a line break are dropped, so a wrapped line does not begin indented.
        at = trimFrom(line.End);
        // Painting ends when another line of text would pass the bottom by more than a pixel: with
        // a bottom of 100 and a height of 16, a top of 85 is still drawn and 86 is not. A pure
        // calculation goes through all lines and returns the full height.
        if (!AOptions.ACalculateOnly && box.Top + gh > ARect.Bottom + 1) break;
    }
    // Text without any line still gets the height of one line in the original font, so an empty
    // cell does not collapse.
    if (AResult.AHeight == 0) {
        AGraphics.Font()->Assign(&entryFont);
        AResult.AHeight = AGraphics.CalculateText("gh", TRectF{0, 0, 10000, 10000}, false, false).Height();
    }
    AGraphics.Font()->Assign(&entryFont);
    AGraphics.Fill()->BeginUpdate();
    AGraphics.Fill()->SetKind(fillKind);
    AGraphics.Fill()->SetColor(fillColor);
    AGraphics.Fill()->EndUpdate();
    AGraphics.Stroke()->BeginUpdate();
    AGraphics.Stroke()->SetKind(strokeKind);
    AGraphics.Stroke()->SetColor(strokeColor);
    AGraphics.Stroke()->EndUpdate();
    // True when an anchor or control was hit while drawing or a target was reported while
    // measuring, so it also works when nothing is drawn.
    return layout.OnAnchor || !AResult.AAnchor.IsEmpty();
}

String HilightHTMLText(const String& AText, const String& AHilight, const String& ATag, bool ADoCase)
{
    U16 text(AText.u16()), hilight(AHilight.u16());
    // Matches are searched in the text without tags and their places counted back into the markup,
    // so a word split by a tag is still found. This depends on the stripped text holding the same
    // visible characters in the same order as the markup.
    U16 visible(TGxUtils::HTMLStrip(AText).u16());
    // An empty search text would match at every position without moving on.
    if (hilight.empty()) return AText;
    // When the visible text itself contains angle brackets, the walk would take them for tags. The
    // stripped and escaped text then replaces the markup, and the search text is escaped the same
    // way so that it still matches.
    if (text.find(hilight) != U16::npos && (visible.find(u'<') != U16::npos || visible.find(u'>') != U16::npos)) {
        auto escape = [](const U16& v) {
            U16 out;
            for (const char16_t c : v) {
                if (c == u'<') out += u"&lt;";
                else if (c == u'>') out += u"&gt;";
                else out += c;
            }
            return out;
        };
        visible = escape(visible);
        text = visible;
        hilight = escape(hilight);
    }
    const U16 open = u"<" + U16(ATag.u16()) + u">", close = u"</" + U16(ATag.u16()) + u">";
    // Upper keeps the length, so a position found in the upper-cased text holds for the visible
    // text too.
    const U16 searchIn = ADoCase ? visible : Upper(visible), searchFor = ADoCase ? hilight : Upper(hilight);
    // The matches come in order, so their places in the markup do too: the markup is copied once,
    // with the tags put in as their places are reached.
    TMarkupWalk walk(text);
    U16 result;
    size_t copied = 0;
    auto insert = [&](size_t at, const U16& tag) {
        // Copies the markup since the last tag and then adds the new one. The places must not go
        // backwards, or the length to copy would be negative.
        result.append(text, copied, at - copied);
        result += tag;
        copied = at;
    };
    // With b to be found in "ab" set bold and followed by c, the match at 1 asks the walk for
    // characters 2 and 3. The opening tag goes directly before b, and the closing tag directly
    // before c, thus after the end of the bold part. Matches do not overlap, because the search
    // resumes behind the last one.
    for (size_t p = searchIn.find(searchFor); p != U16::npos; p = searchIn.find(searchFor, p + searchFor.size())) {
        insert(walk.IndexOf(p + 1), open);
        insert(walk.IndexOf(p + searchFor.size() + 1), close);
    }
    // The rest after the last match; without any match this copies the whole text unchanged.
    result.append(text, copied, U16::npos);
    return String(result);
}
