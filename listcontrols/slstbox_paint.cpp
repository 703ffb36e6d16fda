// How the section list box paints a row: section rows with their node, frame and sort indicator,
// sub-item rows with check box or radio button, image, tab columns and URL styling, then the
// focus rectangle.  Colours come from the list's properties; no application style is ever active
// here, so the classic drawing runs.
#include "listcontrols/slstbox.h"

#include <cmath>

#include "platform/graphics/GdiApi.h"

namespace {

bool ContainsURL(const String& text) { return Pos("://", text) > 0 || Pos("mailto:", text) > 0; }

// The text shown for a URL without its scheme: everything up to the first ":" goes, and the "//"
// after it.
String ShortURL(String text)
{
    Delete(text, 1, Pos(":", text));
    if (Copy(text, 1, 1) == "/") Delete(text, 1, 2);
    return text;
}

}  // namespace

// Appends the scaled tab stops to the vector, which the caller must pass in empty. With no stops
// or more than 19 the result is false and nothing is added, and DrawRowText falls back to painting
// without them.
bool TSectionListBox::ValidTabStops(std::vector<Integer>& stops, bool rightStops) const
{
    const Integer n = FTabPositions.Count();
    if (n < 1 || n > 19) return false;
    for (Integer k = 0; k < n; ++k) {
        const TTabPositionItem* tab = FTabPositions.Items(k);
        const Integer stop = Scaled(tab->TabPosition());
        // TabbedTextOut reads a negative stop as one to align the text's right edge on, so a
        // right-hand stop at 100 is passed as -100.
        stops.push_back(rightStops && tab->TabType() == tabright ? -stop : stop);
    }
    return true;
}

// The settings of every renderer call: selection colours of the platform, blue anchors, grey
// shadows, the list's wrapping, scale and pictures.
THTMLRenderParams TSectionListBox::HTMLParams(bool selected)
{
    // Both DrawItem and HitAnchor start from these settings; if they differed in wrapping or
    // scale, links would be found in other places than they are painted.
    THTMLRenderParams p;
    p.ImageList = FSubItemImages;
    p.IsSelected = selected;
    p.Wrap = FWordWrap;
    p.TextBiDiMode = BiDiMode();
    p.ScaledFonts = FFormScaled;
    p.DpiScale = FDPIScale;
    p.Pictures = FContainer;
    // The renderer gets the address of the list's own cache, so the settings must not outlive the
    // list.
    p.PictureCache = &FImageCache;
    return p;
}

// The wallpaper is the brush's bitmap, which the background erase tiles behind all rows.
void TSectionListBox::UpdateWallpaperBrush()
{
    // Without a window there is nothing to set up yet, so a wallpaper assigned earlier takes
    // effect only when this is called again with a handle.
    if (!HandleAllocated()) return;
    Brush().SetBitmap(nullptr);
    if (FWallpaper.Empty()) {
        Brush().SetColor(Color());
    } else {
        Brush().SetColor(clNone);
        Brush().SetBitmap(&FWallpaper);
    }
    Invalidate();
}

void TSectionListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State)
{
    // Nothing is painted inside an update or while sections are opening or closing, when rows and
    // sections may not match yet.
    if (FUpdateCount > 0 || FExpandContractBusy) return;
    TListSection* section = GetItemSection(Index);
    if (!section) return;
    TCanvas& canvas = Canvas();
    const bool sectionRow = RowIsSection(Index);
    const bool selected = State.Contains(odSelected);
    const bool focused = State.Contains(odFocused);
    const bool verticalLines = section->Lines() == slVertical || section->Lines() == slBoth;
    const bool horizontalLines = section->Lines() == slHorizontal || section->Lines() == slBoth;
    Integer SectionIdx = 0, subitemidx = 0;
    GetListItemIndex(Index, SectionIdx, subitemidx);

    // For an owner-drawn sub-item the handler finds colours set and the background filled, and
    // does all the rest itself: no image, check box, lines or focus rectangle follow. Section rows
    // are painted in the usual way even in such a section.
    if (section->OwnerDraw() && OnDrawItem && !sectionRow) {
        canvas.Brush().SetColor(selected ? FSelectionColor : section->Color());
        canvas.Font().SetColor(selected ? FSelectionTextColor : section->Font().Color());
        canvas.FillRect(Rect);
        OnDrawItem(this, section, SectionIdx, subitemidx, canvas, Rect, State);
        return;
    }

    // Both tables are indexed directly by the enum values, so their order must follow the order of
    // the alignment enums.
    static const Cardinal horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    static const Cardinal vertical[] = {DT_VCENTER, DT_TOP, DT_BOTTOM};
    Cardinal hflags = horizontal[section->Alignment()] | (section->EndEllipsis() ? Cardinal(DT_END_ELLIPSIS) : 0u);
    String text = GetItemString(section, Index);
    // Text with a line break is set from the top. Other text gets DT_SINGLELINE, without which
    // DrawText ignores vertical centring and bottom alignment.
    Cardinal vflags = Pos("\r", text) > 0 ? DT_TOP : (vertical[section->VAlignment()] | DT_SINGLELINE);

    Integer image = -1;
    bool marked = false;
    if (sectionRow) {
        // An index of -1 means no image, and a missing image list gives the same result, so the
        // drawing below needs only one test.
        image = FSectionImages ? section->ImageIndex() : -1;
    } else {
        image = FSubItemImages ? section->GetSubItemImageIdx(subitemidx) : -1;
        // A check box has its own state per sub-item, while a radio button is marked by comparison
        // with the section's single index.
        marked = section->ControlType() == scCheckbox ? section->GetSubItemCheckState(subitemidx)
                                                      : subitemidx == section->RadioIndex();
    }

    // Font and colours.
    if (sectionRow) {
        canvas.Brush().SetColor(FSectionColor);
        // FontUsage names the rows that take the section's own font: with fuSubItems the caption
        // falls back to FSectionFont, with fuSection the sub-items fall back to the list's font,
        // and any other value uses the section's font for both.
        if (section->FontUsage() == fuSubItems)
            canvas.Font().Assign(FSectionFont);
        else
            UseSectionFont(canvas, section);
    } else {
        if (section->FontUsage() == fuSection)
            canvas.Font().Assign(Font());
        else
            UseSectionFont(canvas, section);
        if (selected) {
            if (FFullFocus) canvas.Brush().SetColor(FSelectionColor);
            canvas.Font().SetColor(FSelectionTextColor);
        } else {
            canvas.Brush().SetColor(section->Color());
        }
    }

    // This follows the choice of font because assigning a font would wipe out the underline and
    // colour. Only the local copy of the text is shortened; the mouse code reads the row's text
    // for itself.
    if (FURLSettings.URLAware() && ContainsURL(text)) {
        canvas.Font().SetStyle(canvas.Font().Style() + TFontStyles{TFontStyle::fsUnderline});
        canvas.Font().SetColor(FURLSettings.URLColor());
        if (!FURLSettings.URLFull()) text = ShortURL(text);
    }

    // Over a wallpaper the fill is left out, as it would cover the bitmap tiled by the background
    // erase.
    if (FWallpaper.Empty()) canvas.FillRect(Rect);

    TRect r = Rect;
    // From here on r.Left marks where the next part starts: the control, the image and the text
    // each begin where the one before ended. A fixed section has no node to leave room for, so its
    // caption is indented like a sub-item.
    r.Left += (!sectionRow || section->Fixed()) ? Scaled(FSubItemIndent) : Scaled(FSectionIndent);
    // This is the height set for one row, while rowHeight is the height it really has; in a taller
    // row the caption text and the node are centred on the first, not on the second.
    const Integer h = sectionRow ? Scaled(SectionHeight()) : Scaled(section->ItemHeight());
    const Integer rowHeight = Rect.Height();

    if (!sectionRow && (section->ControlType() == scCheckbox || section->ControlType() == scRadiobutton)) {
        const bool check = section->ControlType() == scCheckbox;
        const Integer size = Scaled(check ? 14 : 10);
        const Integer offset = Scaled(check ? 12 : 10);
        // Centred by the offset rather than by the size: at scale 1, a check box in a row 18 high
        // starts 3 pixels down and a radio button 4.
        Integer top = Rect.Top + (rowHeight - offset) / 2;
        if (section->VAlignment() == vtaTop) top = Rect.Top + (check ? 1 : Scaled(2));
        if (section->VAlignment() == vtaBottom) top = Rect.Bottom - size;
        TRect box{r.Left, top, r.Left + size, top + size};
        Cardinal state = check ? Cardinal(DFCS_BUTTONCHECK) : Cardinal(DFCS_BUTTONRADIO);
        if (FFlat) state |= DFCS_FLAT;
        if (section->ReadOnly()) state |= DFCS_INACTIVE;
        if (marked) state |= DFCS_CHECKED;
        DrawFrameControl(canvas.Handle(), &box, DFC_BUTTON, state);
        r.Left += Scaled(16);
    }

    if (image >= 0) {
        TCustomImageList* images = sectionRow ? FSectionImages : FSubItemImages;
        Integer dy = 0;
        // Any alignment but bottom and centre leaves the image at the top. For a 16-pixel image in
        // a row of 20, centring gives 2 and bottom gives 4.
        if (section->VAlignment() == vtaBottom) dy = rowHeight - images->Height();
        if (section->VAlignment() == vtaCenter) dy = (rowHeight - images->Height()) / 2;
        images->Draw(canvas, r.Left, Rect.Top + dy, image, true);
        r.Left += Scaled(FImageSpacing) + images->Width();
    }

    TSize extent{0, 0};
    // The text decides how it is drawn: "{\" at its start means RTF, "</" anywhere means markup,
    // and the rest is plain. Only the plain branch measures the text into extent, which the focus
    // rectangle uses further down.
    if (Pos("{\\", text) == 1) {
        RichPaint(canvas, r, text, selected);
    } else if (Pos("</", text) > 0) {
        THTMLRenderResult result;
        RenderMiniHTML(canvas, text, r, HTMLParams(selected), result);
    } else {
        if (!FWallpaper.Empty()) canvas.SetBkMode(TRANSPARENT);
        // Without full-row focus the selection colour goes behind the text alone, which is why the
        // brush changes only after the row has been filled.
        if (!FFullFocus && selected && !sectionRow) canvas.Brush().SetColor(FSelectionColor);
        // The handler is called after the font and brush are set and just before the text is
        // drawn, so its changes to the canvas apply to this row's text.
        OnDrawItemProp(this, section, SectionIdx, sectionRow ? -1 : subitemidx, canvas);
        DrawRowText(canvas, r, Rect.Left, text, sectionRow, section, verticalLines, hflags, vflags, h, extent);
    }

    TRect frame = Rect;
    frame.Right += 1;
    if (sectionRow) {
        // A focused caption in the 3D style gets three frames, each one pixel further in than the
        // last; otherwise there is one. White on the left and top with grey on the right and
        // bottom makes the row look raised.
        const Integer width = focused && FSectionFocus == TSectionFocus::sf3D ? 3 : 1;
        canvas.Pen().SetWidth(1);
        for (Integer k = 0; k < width; ++k) {
            canvas.Pen().SetColor(clWhite);
            canvas.MoveTo(frame.Left + k, frame.Bottom - 1 - k);
            canvas.LineTo(frame.Left + k, frame.Top + k);
            canvas.LineTo(frame.Right - 1 - k, frame.Top + k);
            canvas.Pen().SetColor(TColor(0x808080));
            canvas.LineTo(frame.Right - 1 - k, frame.Bottom - 1 - k);
            canvas.LineTo(frame.Left + k, frame.Bottom - 1 - k);
        }
    } else if (horizontalLines) {
        canvas.Pen().SetColor(clBlack);
        canvas.MoveTo(frame.Left, frame.Bottom - 1);
        canvas.LineTo(frame.Right, frame.Bottom - 1);
    }

    if (sectionRow && section->SortShow() && section->State() == lssExpanded) DrawSortIndicator(canvas, Rect, section);
    if (sectionRow && !section->Fixed()) DrawNode(canvas, Rect, section, h);

    // The dotted rectangle is left out on fixed captions, over a wallpaper, and on captions in the
    // 3D style, whose wider frame already shows the focus.
    if (focused && !(sectionRow && section->Fixed()) && FWallpaper.Empty() && (!sectionRow || FSectionFocus != TSectionFocus::sf3D)) {
        TRect fr{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
        if (!FFullFocus) {
            // Without full-row focus the rectangle hugs the text: with r.Left at 20 and text 50 by
            // 16 in a centred row 20 high, it spans 19 to 71 and starts 2 pixels below the row's
            // top.
            Integer top = Rect.Top + (rowHeight - extent.cy) / 2;
            if (section->VAlignment() == vtaTop) top = Rect.Top;
            if (section->VAlignment() == vtaBottom) top = Rect.Bottom - extent.cy;
            fr = TRect{r.Left - 1, top, r.Left + extent.cx + 1, top + extent.cy};
        }
        if (!sectionRow || FSectionFocus != TSectionFocus::sfNone) {
            canvas.Brush().SetColor(Color());
            canvas.Font().SetColor(clBlack);
            canvas.DrawFocusRect(fr);
        }
    }
}

// Plain text of a row: tab columns and section captions through TabbedTextOut with the list's
// tab stops, counted from the row's left edge as the separator lines are, other texts through
// DrawText.
void TSectionListBox::DrawRowText(TCanvas& canvas, TRect& r, Integer rowLeft, const String& text, bool sectionRow,
                                  TListSection* section, bool verticalLines, Cardinal hflags, Cardinal vflags,
                                  Integer h, TSize& extent)
{
    HDC dc = canvas.Handle();
    const Integer gh = canvas.TextHeight("gh");
    // TabbedTextOut has no vertical alignment, so y is worked out here: h of 20 and a font height
    // of 14 put the text 3 pixels down. The max keeps text taller than the row from starting above
    // it.
    Integer y = r.Top + std::max(0, h - gh) / 2;
    if (section->VAlignment() == vtaTop) y = r.Top;
    if (section->VAlignment() == vtaBottom) y = r.Bottom - gh;
    if (Pos("\t", text) > 0 || sectionRow) {
        std::vector<Integer> stops;
        if (ValidTabStops(stops, true)) {
            // Text starts at r.Left but the stops count from rowLeft, so columns line up between
            // rows whose indent, control or image differ.
            Cardinal size = TabbedTextOut(dc, r.Left, y, text, -1, static_cast<int>(stops.size()), stops.data(), rowLeft);
            // The result packs the width into the low word and the height into the high word:
            // 0x00100064 is 100 wide and 16 high.
            extent = TSize{static_cast<Integer>(size & 0xFFFF), static_cast<Integer>(size >> 16)};
            // Sub-items show separators when the section asks for vertical lines. In an open
            // section they also appear, on the caption too, when the stops can be dragged, which
            // gives the user something to take hold of.
            if ((!sectionRow && verticalLines) || (FTabPosMove && section->State() == lssExpanded)) {
                for (Integer s : stops) {
                    // The line stands 2 pixels clear of the column's edge: a left stop of 100
                    // gives 98, and a right stop, held as -100, gives 102. The white line beside
                    // the black one makes it look engraved.
                    const Integer x = s >= 0 ? s - 2 : 2 - s;
                    canvas.Pen().SetColor(clBlack);
                    canvas.MoveTo(x, r.Top);
                    canvas.LineTo(x, r.Bottom);
                    canvas.Pen().SetColor(clWhite);
                    canvas.MoveTo(x + 1, r.Top);
                    canvas.LineTo(x + 1, r.Bottom);
                }
            }
        } else if (FWordWrap) {
            DrawText(dc, text, -1, &r, hflags | DT_WORDBREAK);
        } else {
            // With no stops given, Windows expands tabs to its default spacing of eight average
            // character widths.
            Cardinal size = TabbedTextOut(dc, r.Left, y, text, -1, 0, nullptr, rowLeft);
            extent = TSize{static_cast<Integer>(size & 0xFFFF), static_cast<Integer>(size >> 16)};
        }
        return;
    }
    if (FWordWrap) {
        // Wrapped text must stay clear of the scroll bar. r is the caller's rectangle, so the
        // narrowing lasts after the return.
        r.Right = std::min(r.Right, Width() - VertScrollBarWidth());
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next character.
        DrawText(dc, text, -1, &r, hflags | DT_NOPREFIX | DT_WORDBREAK);
    } else {
        DrawText(dc, text, -1, &r, hflags | DT_NOPREFIX | vflags);
    }
    TSize size = canvas.TextExtent(text);
    extent = size;
}

// Paints an 8-pixel sign that must stay in step with the zone tested in MouseDown: at a width of
// 200 without a scroll bar, r is 190 and the sign spans 180 to 188, inside the accepted 180 to
// 189. Ascending points up, descending points down, and no order gives a square.
void TSectionListBox::DrawSortIndicator(TCanvas& canvas, const TRect& row, TListSection* section)
{
    const Integer r = Width() - VertScrollBarWidth() - 10;
    const Integer t = row.Top + (row.Height() - 8) / 2;
    const TColor grey = 0x808080;
    switch (section->SortDirection()) {
    case sdAscending:
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(r - 6, t);
        canvas.LineTo(r - 10, t + 8);
        canvas.Pen().SetColor(grey);
        canvas.LineTo(r - 2, t + 8);
        canvas.LineTo(r - 6, t);
        break;
    case sdDescending:
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(r - 10, t);
        canvas.LineTo(r - 6, t + 8);
        canvas.Pen().SetColor(grey);
        canvas.LineTo(r - 2, t);
        canvas.LineTo(r - 10, t);
        break;
    case sdNone:
        canvas.Pen().SetColor(grey);
        canvas.Polyline({{r - 10, t}, {r - 10, t + 8}, {r - 2, t + 8}, {r - 2, t}, {r - 10, t}});
        break;
    }
}

void TSectionListBox::DrawNode(TCanvas& canvas, const TRect& row, TListSection* section, Integer h)
{
    const Integer L = row.Left + Scaled(4);
    const Integer R = L + Scaled(8);
    // Centred in h, not in the row's full height, so the node stays level with the caption text.
    // At scale 1 with h of 20 the box runs from 6 to 14 below the row's top.
    const Integer T = row.Top + (h - Scaled(8)) / 2;
    const Integer B = T + Scaled(8);
    const bool empty = section->SubItems().Count() == 0;
    const bool contracted = section->State() == lssContracted;
    switch (FNodeType) {
    case lnFlat: {
        canvas.Pen().SetColor(empty ? TColor(0x808080) : clBlack);
        // The clear brush leaves the box unfilled, so only its outline is drawn; the solid style
        // is put back for the painting that follows.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Rectangle(L - 1, T - 1, R, B);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        if (empty) break;
        // LineTo leaves out its end point, which the arithmetic allows for: at scale 1 with L of 4
        // the bar covers pixels 5 to 9 and the upright stands at 7, its middle. The upright turns
        // the minus into a plus for a closed section; an empty one gets a grey box with no sign.
        const Integer my = T - 1 + (B - T + 1) / 2;
        canvas.MoveTo(L + Scaled(1), my);
        canvas.LineTo(R - 1 - Scaled(1), my);
        if (contracted) {
            const Integer mx = L - 1 + (R - L + 1) / 2;
            canvas.MoveTo(mx, T + Scaled(1));
            canvas.LineTo(mx, B - 1 - Scaled(1));
        }
        break;
    }
    case ln3D: {
        TRect node{L, T, R, B};
        DrawEdge(canvas.Handle(), &node, empty ? EDGE_ETCHED : (contracted ? EDGE_RAISED : EDGE_SUNKEN),
                 BF_RECT | BF_SOFT);
        break;
    }
    case lnGlyph: {
        // Both glyphs are placed by the height of FContractGlyph, so they share the same top edge
        // and the node does not jump when the section opens.
        TBitmap& glyph = contracted ? FContractGlyph : FExpandGlyph;
        if (glyph.Empty()) break;
        DrawTransparentGlyph(canvas, glyph, FSectionColor,
                             TPoint{row.Left + 3, row.Top + (row.Height() - FContractGlyph.Height()) / 2});
        break;
    }
    }
}

// An RTF row through the hidden rich edit: selected, its first 255 characters turn white on the
// selection colour; the row's rectangle goes to the rich edit in twips.
void TSectionListBox::RichPaint(TCanvas& Canvas, const TRect& ARect, const String& s, bool sel)
{
    // The text is loaded first, because the colour is applied to characters already in the
    // control.
    StringToRich(s, *FRichEdit);
    if (sel) FRichEdit->SetCharColor(0, 255, clWhite);
    FRichEdit->SetBackgroundColor(sel ? FSelectionColor : Color());
    const double px = Canvas.GetDeviceCaps(LOGPIXELSX), py = Canvas.GetDeviceCaps(LOGPIXELSY);
    // A twip is 1/1440 inch, so 10 pixels at 96 per inch become 150. The resolution is held as a
    // double, since whole-number division would turn 10 / 96 into 0.
    const Integer left = static_cast<Integer>(std::lround(ARect.Left / px * 1440));
    const Integer top = static_cast<Integer>(std::lround(ARect.Top / py * 1440));
    const TRect twips{left, top, left + static_cast<Integer>(std::lround(ARect.Width() / px * 1440)),
                      top + static_cast<Integer>(std::lround(ARect.Height() / py * 1440))};
    // The range from 0 to -1 stands for the whole text.
    FRichEdit->FormatRange(Canvas, twips, 0, -1, true);
}

// The glyph's top left pixel names its transparent colour, and pixels of that colour come out in
// the background colour. The work is done on a copy, so the stored glyph keeps its own colours.
// The background passed in must match what lies behind the glyph, or its rectangle will show.
void TSectionListBox::DrawTransparentGlyph(TCanvas& canvas, TBitmap& glyph, TColor background, TPoint position)
{
    TBitmap copy;
    copy.SetSize(glyph.Width(), glyph.Height());
    copy.Canvas().Brush().SetColor(background);
    const TRect whole{0, 0, glyph.Width(), glyph.Height()};
    copy.Canvas().FillRect(whole);
    copy.Canvas().BrushCopy(whole, glyph, whole, glyph.Canvas().Pixel(0, 0));
    canvas.Draw(position.X, position.Y, copy);
}
