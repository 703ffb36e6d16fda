/*
 * Works out where the arrows and thumb of a scroll bar lie, and uses that one geometry both to
 * paint the bar and to name the part under a point. Nothing is kept between calls, so painting and
 * hit testing agree only when given the same rectangle, position, page and range. Separately,
 * scroll requests are turned into a target position from the window's own scroll data; moving
 * there is left to the caller.
 */
#include "platform/stdctrls/ScrollBars.h"

#include <algorithm>

#include "platform/graphics/GdiApi.h"

namespace {

struct TBarParts {
    TRect First, Last, Thumb;
    bool HasThumb = false;
};

TBarParts Parts(const TRect& bar, bool vertical, Int64 pos, Int64 page, Int64 range)
{
    TBarParts parts;
    Integer length = vertical ? bar.Height() : bar.Width();
    // On a bar too short for two full arrows, each takes half.
    Integer arrow = std::min(ScrollBarSize, length / 2);
    parts.First = vertical ? TRect{bar.Left, bar.Top, bar.Right, bar.Top + arrow}
                           : TRect{bar.Left, bar.Top, bar.Left + arrow, bar.Bottom};
    parts.Last = vertical ? TRect{bar.Left, bar.Bottom - arrow, bar.Right, bar.Bottom}
                          : TRect{bar.Right - arrow, bar.Top, bar.Right, bar.Bottom};
    Integer track = length - 2 * arrow;
    // Also ensures that range - page is positive in the divisions below.
    if (track < ScrollBarThumbMin || page >= range || range <= 0) return parts;
    // the thumb's length shows the visible part; its place is rounded to the nearest pixel
    const Integer size = std::max<Integer>(ScrollBarThumbMin, track * page / range);
    const Int64 span = track - size, steps = std::max<Int64>(1, range - page);
    // Adding half the divisor rounds to nearest: with track 100, page 50, range 200 and pos 31,
    // size is 25 and span 75, and 15.5 becomes 16 pixels after the arrow.
    const Integer start = arrow + static_cast<Integer>((2 * std::clamp<Int64>(pos, 0, range - page) * span + steps) / (2 * steps));
    parts.Thumb = vertical ? TRect{bar.Left, bar.Top + start, bar.Right, bar.Top + start + size}
                           : TRect{bar.Left + start, bar.Top, bar.Left + start + size, bar.Bottom};
    parts.HasThumb = true;
    return parts;
}

}  // namespace

void PaintScrollBar(TCanvas& canvas, const TRect& bar, bool vertical, Int64 pos, Int64 page, Int64 range)
{
    TBarParts parts = Parts(bar, vertical, pos, page, range);
    // the track: a checker of the highlight and the face, the highlight where x + y is odd, set
    // pixel by pixel where the canvas paints
    canvas.FillRectColor(bar, clBtnFace);
    TRect painted;
    IntersectRect(painted, bar, canvas.ClipRect());
    for (Integer y = painted.Top; y < painted.Bottom; ++y)
        for (Integer x = painted.Left + (painted.Left - bar.Left + y - bar.Top + 1) % 2; x < painted.Right; x += 2)
            canvas.SetPixel(x, y, clBtnHighlight);
    UINT inactive = parts.HasThumb ? 0u : UINT(DFCS_INACTIVE);
    DrawFrameControl(canvas.Handle(), &parts.First, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(canvas.Handle(), &parts.Last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    if (parts.HasThumb) DrawEdge(canvas.Handle(), &parts.Thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

Integer ScrollTarget(HWND window, int bar, Word code, Integer line, Integer page)
{
    SCROLLINFO i;
    i.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &i);
    switch (code) {
    // Steps are not held to the range: a line up from 0 gives a negative position.
    case SB_LINEUP: return i.nPos - line;
    case SB_LINEDOWN: return i.nPos + line;
    case SB_PAGEUP: return i.nPos - page;
    case SB_PAGEDOWN: return i.nPos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return i.nTrackPos;
    case SB_TOP: return i.nMin;
    case SB_BOTTOM: return i.nMax;
    default: return i.nPos;
    }
}

TScrollHit ScrollBarHit(const TRect& bar, bool vertical, TPoint p, Int64 pos, Int64 page, Int64 range)
{
    if (!bar.Contains(p)) return shNone;
    TBarParts parts = Parts(bar, vertical, pos, page, range);
    if (parts.First.Contains(p)) return shLineBack;
    if (parts.Last.Contains(p)) return shLineForward;
    // Without a thumb the track has no page areas, so only the arrows respond.
    if (!parts.HasThumb) return shNone;
    if (parts.Thumb.Contains(p)) return shThumb;
    Integer at = vertical ? p.Y : p.X;
    // Only the track is left here, so one comparison with the thumb's start tells the side.
    return at < (vertical ? parts.Thumb.Top : parts.Thumb.Left) ? shPageBack : shPageForward;
}
