/*
 * Trims, replaces and splits text, checks file names, measures rectangles and wraps a few
 * window-system calls. Text positions count from 1, so scans include Length(), and Length() + 1
 * stands for the end. FirstToken cuts its two results at the positions found by SkipToken and
 * SkipBlanks.
 */
#include "editcontrols/EcCoreUtils.h"

#include <cstdlib>

#include "platform/graphics/GdiApi.h"
#include "platform/rtl/FileSys.h"

String StripLeadingBlanks(const String& s)
{
    Integer i = 1;
    while (i <= s.Length() && s[i] == u' ') ++i;
    // In a text of blanks only, i ends at Length() + 1 and the copy is empty.
    return Copy(s, i);
}

String StripTrailingBlanks(const String& s)
{
    Integer n = s.Length();
    while (n > 0 && s[n] == u' ') --n;
    return Copy(s, 1, n);
}

String RemoveChar(const String& s, char16_t c)
{
    String result;
    for (Integer i = 1; i <= s.Length(); ++i)
        if (s[i] != c) result += s[i];
    return result;
}

String FillString(char16_t c, Integer n) { return n <= 0 ? String() : StringOfChar(c, n); }
String RepeatChar(char16_t c, Integer n) { return FillString(c, n); }

String ReplaceAllText(const String& s, const String& find, const String& replacement)
{
    // An empty search text would never move the loop forward.
    if (find.IsEmpty()) return s;
    String result;
    Integer from = 1;
    for (Integer at = Pos(find, s, from); at > 0; at = Pos(find, s, from)) {
        result += Copy(s, from, at - from) + replacement;
        // The search resumes in the source behind the match, so "aaa" with "aa" replaced by "b"
        // gives "ba".
        from = at + find.Length();
    }
    return result + Copy(s, from);
}

bool HasAnyChar(const String& s, const String& set)
{
    for (Integer i = 1; i <= set.Length(); ++i)
        if (s.u16().find(set[i]) != std::u16string::npos) return true;
    return false;
}

bool IsValidFileName(const String& s) { return !s.IsEmpty() && !HasAnyChar(s, "<>\"?*|"); }

String FoundLongName(const String& path)
{
    TSearchRec rec;
    const String name = FindFirst(path, faAnyFile, rec) == 0 ? rec.Name : String();
    FindClose(rec);
    return name;
}

String FoundShortName(const String& path) { return FoundLongName(path); }

Integer SkipToken(const String& text, Integer pos)
{
    const Integer end = text.Length() + 1;
    auto skipQuoted = [&](Integer p) {   // p is on the opening quote; past the closing one
        ++p;
        while (p < end && text[p] != u'"') ++p;
        return p < end ? p + 1 : end;
    };
    // A leading quoted part is a token by itself: in "a b"c the result is 6, the position of c. A
    // quote met later only shields its blanks: a"b c"d e gives 8, the blank before e.
    if (pos < end && text[pos] == u'"') return skipQuoted(pos);
    while (pos < end && text[pos] > u' ') pos = text[pos] == u'"' ? skipQuoted(pos) : pos + 1;
    return pos;
}

Integer SkipBlanks(const String& text, Integer pos)
{
    while (pos <= text.Length() && text[pos] <= u' ') ++pos;
    return pos;
}

void FirstToken(const String& text, String& first, String& rest)
{
    // A text that starts with a blank has an empty first token, and rest then starts at its first
    // word. The caller must not pass one string as both text and first, because first is written
    // before rest is cut.
    const Integer end = SkipToken(text, 1);
    first = Copy(text, 1, end - 1);
    if (!first.IsEmpty() && first[1] == u'"') first = Copy(first, 2, first.Length() - 2);
    rest = Copy(text, SkipBlanks(text, end));
}

bool PointInRectInclusive(const TRect& r, TPoint p)
{
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// The absolute value keeps the extent positive when the edges are swapped: Left 10 and Right 4
// give 6.
Integer RectExtentX(const TRect& r) { return std::abs(r.Right - r.Left); }
Integer RectExtentY(const TRect& r) { return std::abs(r.Bottom - r.Top); }

// A start shorter by two characters at least, the longest that fits with "...", is found by
// halving (a start grows no narrower with its length): a long text is measured a few times over,
// not once for each character dropped.
String FitTextWithEllipsis(const String& text, TCanvas& canvas, Integer maxWidth)
{
    if (text.IsEmpty() || canvas.TextWidth(text) <= maxWidth) return text;
    Integer kept = 0;   // none but the dots where nothing fits
    // With ten characters and dots 10 wide each and maxWidth 75, the middles tried are 4 (70,
    // fits), 6 (90) and 5 (80), so 4 characters stay. A text of one or two characters skips the
    // loop and becomes the dots alone, even if these are too wide.
    for (Integer low = 1, high = text.Length() - 2; low <= high;) {
        const Integer middle = low + (high - low) / 2;
        if (canvas.TextWidth(Copy(text, 1, middle) + "...") <= maxWidth) {
            kept = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return Copy(text, 1, kept) + "...";
}

void DropPendingMessage(HWND window, Cardinal msg)
{
    TMsg taken;
    // PeekMessage hands out WM_QUIT whatever message range is asked for, so the number of the
    // message taken has to be checked.
    if (PeekMessage(&taken, window, msg, msg, PM_REMOVE) && taken.message == WM_QUIT)
        PostMessage(nullptr, WM_QUIT, taken.wParam, 0);
}

std::intptr_t SendWindowMessage(HWND window, Cardinal msg, std::intptr_t wParam, std::intptr_t lParam)
{
    return SendMessage(window, msg, wParam, lParam);
}

HDC NewScreenDC() { return new TCanvas(); }

bool CopyBits(HDC dest, Integer x, Integer y, Integer width, Integer height, HDC source, Integer sx, Integer sy,
              Cardinal rop)
{
    return BitBlt(dest, x, y, width, height, source, sx, sy, rop);
}
