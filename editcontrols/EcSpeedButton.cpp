// The speed buttons of the edit controls: frames, drop-down mark and inactive glyph colours.
#include "editcontrols/EcSpeedButton.h"

#include <algorithm>

#include "editcontrols/EcCoreUtils.h"
#include "editcontrols/EcLibUtils.h"
#include "editcontrols/EcThemes.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"
#include "platform/rtl/Threads.h"
#include "platform/services/Themes.h"
#include "platform/stdctrls/ExtCtrls.h"

namespace {

// Clamped so that a channel saturates instead of wrapping: 230 + 64 = 294 becomes 255, and 30 - 64
// = -34 becomes 0, where a bare cast to Byte would turn 294 into 38.
Byte ShiftLevel(Byte level, int delta)
{
    const int shifted = level + delta;
    return static_cast<Byte>(shifted < 0 ? 0 : (shifted > 255 ? 255 : shifted));
}

// System colours such as clBtnFace hold an index, not channels, so ColorToRGB has to come before
// the shift. The channels saturate one by one: a colour near white or black loses contrast with
// its shifted copy.
TColor ShiftColor(TColor color, int delta)
{
    const Cardinal rgb = static_cast<Cardinal>(ColorToRGB(color));
    return static_cast<TColor>(RGB(ShiftLevel(GetRValue(rgb), delta), ShiftLevel(GetGValue(rgb), delta),
                                   ShiftLevel(GetBValue(rgb), delta)));
}

// Draws a frame one pixel wide and shrinks r by it. Callers rely on this: a second call with the
// same rectangle draws just inside the first.
void Frame(TCanvas& canvas, TRect& r, TColor topLeft, TColor bottomRight)
{
    Frame3D(canvas, r, topLeft, bottomRight, 1);
}

}  // namespace

// A face of (200, 200, 200) gives (255, 255, 255) here, since 264 is clamped, and (136, 136, 136)
// for the shadow.
TColor HighlightColorOf(TColor faceColor) { return ShiftColor(faceColor, 64); }
TColor ShadowColorOf(TColor faceColor) { return ShiftColor(faceColor, -64); }

TRect DrawSpeedButtonFrame(TCanvas& canvas, const TRect& r, bool down, bool flat, TButtonStyle style,
                           TColor faceColor)
{
    // bsAutoDetect is drawn exactly like bsNew; bsWin31 is left for the other branches.
    const bool newStyle = style == bsAutoDetect || style == bsNew;
    const TColor hi = HighlightColorOf(faceColor);
    const TColor sh = ShadowColorOf(faceColor);
    TRect inner = r;
    if (down) {
        if (newStyle && !flat) {
            Frame(canvas, inner, clWindowFrame, hi);
            Frame(canvas, inner, sh, faceColor);
        } else if (newStyle) {
            Frame(canvas, inner, sh, hi);
        } else if (flat) {
            Frame(canvas, inner, clWindowFrame, hi);
        } else {
            Frame(canvas, inner, clWindowFrame, clWindowFrame);
            // The shadow runs along the left and top edges without shrinking inner, so this
            // pressed look leaves one pixel more on each side for the content than its raised
            // counterpart, which has two frames.
            canvas.Pen().SetColor(clBtnShadow);
            canvas.Polyline({{inner.Left, inner.Bottom - 1}, {inner.Left, inner.Top}, {inner.Right, inner.Top}});
        }
    } else {
        if (newStyle && flat) {
            Frame(canvas, inner, hi, sh);
        } else if (newStyle) {
            Frame(canvas, inner, hi, clWindowFrame);
            Frame(canvas, inner, faceColor, sh);
        } else if (flat) {
            Frame(canvas, inner, hi, clWindowFrame);
        } else {
            Frame(canvas, inner, clWindowFrame, clWindowFrame);
            Frame(canvas, inner, hi, sh);
        }
    }
    return TRect{inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1};
}

// A triangle pointing down, in rows of 7, 5, 3 and 1 pixels. The widest row lies at y - 1 and the
// tip at (x + 3, y + 2), so y is the second row, not the top; the mark covers x to x + 6.
void DrawPopupMark(TCanvas& canvas, Integer x, Integer y, TEcButtonState state)
{
    auto triangle = [&canvas](Integer left, Integer top, TColor color) {
        for (Integer i = 0; i < 7; ++i) canvas.SetPixel(left + i, top - 1, color);
        for (Integer i = 1; i < 6; ++i) canvas.SetPixel(left + i, top, color);
        for (Integer i = 2; i < 5; ++i) canvas.SetPixel(left + i, top + 1, color);
        canvas.SetPixel(left + 3, top + 2, color);
    };
    if (state == rbsDisabled) {
        // The highlight copy goes first: the shadow copy overlaps it and must end on top for the
        // embossed look.
        triangle(x + 1, y + 1, clBtnHighlight);
        triangle(x, y, clBtnShadow);
    } else {
        triangle(x, y, clBtnText);
    }
}

// Grey by weighted brightness. The weights 77 + 150 + 29 make 256, so the shift by 8 divides by
// their sum: white stays 255 and pure red becomes 19635 >> 8 = 76.
TColor GreyPixelColor(TColor color, TColor transparentColor)
{
    // The transparent colour and the button face are passed through unchanged, because the callers
    // cut the background out by exactly these colours afterwards; greying it would leave a solid
    // block round the glyph.
    if (color == transparentColor || ColorToRGB(color) == ColorToRGB(clBtnFace)) return color;
    const Cardinal rgb = static_cast<Cardinal>(ColorToRGB(color));
    const Byte level = static_cast<Byte>((77 * GetRValue(rgb) + 150 * GetGValue(rgb) + 29 * GetBValue(rgb)) >> 8);
    return static_cast<TColor>(RGB(level, level, level));
}

namespace {

// Each line shortened to the width, trailing blanks and line breaks removed.
String FitCaptionLines(const String& caption, TCanvas& canvas, Integer width)
{
    String result;
    String line;
    // Ends the line gathered so far: it is shortened on its own, so one long line does not cost
    // the others their text, and the buffer starts empty for the next.
    auto flush = [&](bool lineBreak) {
        result += FitTextWithEllipsis(line, canvas, width);
        if (lineBreak) result += String("\r\n");
        line = String();
    };
    for (int i = 1; i <= caption.Length(); ++i) {
        // Carriage returns are dropped and a line feed ends the line, so a caption with "\n" and
        // one with "\r\n" both come out with "\r\n".
        if (caption[i] == u'\r') continue;
        if (caption[i] == u'\n') flush(true);
        else line += caption[i];
    }
    // The last line has no line feed behind it and would be lost without this call.
    flush(false);
    // A trailing break would count as one more line when the caption is measured and push the text
    // up. A caption of nothing but blanks becomes empty here, and CalcButtonLayout then treats the
    // button as having no caption.
    int last = result.Length();
    while (last > 0 && (result[last] == u' ' || result[last] == u'\r' || result[last] == u'\n')) --last;
    return Copy(result, 1, last);
}

}  // namespace

// Places glyph and caption in three steps: measure the caption in the room the glyph leaves, set
// the position across the layout direction from the alignment, then work out margin and spacing
// along it, where -1 means automatic. Positions are relative to the client's corner until the
// shift at the end adds client origin and pressed offset. It draws nothing, but the canvas must
// already hold the caption's font, since the measuring uses it.
TEcButtonLayout CalcButtonLayout(TCanvas& canvas, const TRect& client, TPoint offset, const String& caption,
                                 TButtonLayout layout, Integer margin, Integer spacing, bool popupMark,
                                 TPoint glyphSize, bool wordWrap, Cardinal flags)
{
    const TPoint clientSize{client.Right - client.Left, client.Bottom - client.Top};
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint glyph = glyphSize;

    // The room left for the caption.
    TPoint room = clientSize;
    // Automatic values count as 0 here: they are worked out further down, when the caption's size
    // is known.
    const Integer fixed = (margin != -1 ? margin : 0) + (spacing != -1 ? spacing : 0);
    if (horizontal) room.X -= glyph.X + fixed + (popupMark ? 9 : 0);
    else room.Y -= glyph.Y + fixed;
    // A glyph larger than the button would make the room negative; at 0 the caption is measured
    // and clipped to nothing instead.
    room.X = std::max<Integer>(room.X, 0);
    room.Y = std::max<Integer>(room.Y, 0);

    TEcButtonLayout result;
    // With word wrap the caption is passed on whole and breaks at the width; without it each line
    // is cut to the room, so the caption returned can differ from the one given, and DrawEx has to
    // draw the returned one.
    result.Caption = wordWrap ? caption : FitCaptionLines(caption, canvas, room.X);
    TRect bounds{0, 0, 0, 0};
    if (!result.Caption.IsEmpty()) {
        bounds = TRect{0, 0, room.X, 0};
        // DT_CALCRECT makes this call measure without drawing: it sets bounds to the text's size.
        // The flags have to agree with those DrawButtonText uses, or the text would break
        // differently from what was measured.
        DrawThemedText(canvas.Handle(), result.Caption, bounds, false,
                       DT_CALCRECT | DT_VCENTER | (wordWrap ? UINT{DT_WORDBREAK} : 0) | flags);
        // The measured text can exceed the room, for instance a single long word under word wrap,
        // so both sides are cut back to it.
        bounds.Right = bounds.Left + std::max<Integer>(std::min(bounds.Right - bounds.Left, room.X), 0);
        bounds.Bottom = bounds.Top + std::max<Integer>(std::min(bounds.Bottom - bounds.Top, room.Y), 0);
    }
    TPoint text{bounds.Right - bounds.Left, bounds.Bottom - bounds.Top};

    // Room for the drop-down mark is added to the part it is drawn beside, as DrawEx chooses it:
    // the caption when there is no glyph or the glyph is on the left, else the glyph. The added
    // width counts in the centring and in the spacing test below; bounds stays as measured, so
    // TextBounds does not include the mark.
    if (popupMark) {
        if (glyph.X == 0 || glyph.Y == 0 || layout == blGlyphLeft) text.X += 9;
        else if (glyph.X > 0) glyph.X += 6;
    }

    TPoint glyphPos{0, 0};
    TPoint textPos{0, 0};
    // Across the layout direction both parts are centred, each by itself. The coordinate along it
    // is set in the switch at the end.
    if (horizontal) {
        glyphPos.Y = (clientSize.Y - glyph.Y) / 2;
        textPos.Y = (clientSize.Y - text.Y) / 2;
    } else {
        glyphPos.X = (clientSize.X - glyph.X) / 2;
        textPos.X = (clientSize.X - text.X) / 2;
    }
    const bool centred = (flags & DT_CENTER) != 0;
    const bool right = (flags & DT_RIGHT) != 0;
    // DT_LEFT is zero and cannot be tested for, so left is what remains when neither centre nor
    // right is set. With the glyph above or below, the caption alone moves to the side and the
    // glyph stays centred. With the glyph beside it, glyphPos.X is needed below as the automatic
    // margin.
    if (!centred) {
        if (right) {
            if (horizontal) glyphPos.X = clientSize.X - glyph.X - text.X;
            textPos.X = clientSize.X - text.X;
        } else {
            if (horizontal) {
                glyphPos.X = 0;
                textPos.X = glyph.X;
            } else {
                textPos.X = 0;
            }
        }
    }

    // With one part missing there is nothing to separate; a spacing left in place would push the
    // remaining part off centre. An automatic spacing becomes 0 too, so the next test then takes
    // the branch for an automatic margin alone.
    if (text.X == 0 || glyph.X == 0) spacing = 0;
    if (margin == -1 && spacing == -1) {
        // The free room is cut in three: before the first part, between the parts and after the
        // second. In a width of 100 with a glyph of 16 and a text of 40, 44 / 3 gives 14 for
        // margin and spacing, and the remaining 16 end up behind the text.
        margin = horizontal ? (clientSize.X - (glyph.X + text.X)) / 3 : (clientSize.Y - (glyph.Y + text.Y)) / 3;
        spacing = margin;
    } else if (margin == -1) {
        // Glyph, spacing and text are taken as one block. Centred in a width of 60, parts of 16 +
        // 4 + 30 = 50 give a margin of 30 - 25 = 5. For blGlyphRight the margin counts from the
        // right edge, as the switch below uses it.
        const TPoint total{glyph.X + spacing + text.X, glyph.Y + spacing + text.Y};
        if (!horizontal) margin = clientSize.Y / 2 - total.Y / 2;
        else if (centred) margin = clientSize.X / 2 - total.X / 2;
        else if (layout == blGlyphRight) margin = right ? 0 : clientSize.X - text.X - glyph.X;
        else margin = glyphPos.X;
    } else if (spacing == -1) {
        // The margin is fixed and the text is centred in what lies beyond the glyph: width 100,
        // margin 4, glyph 16 and text 40 give 80 / 2 - 20 = 20, so the text covers 40 to 80 of the
        // space from 20 to 100.
        spacing = horizontal ? (clientSize.X - (margin + glyph.X)) / 2 - text.X / 2
                             : (clientSize.Y - (margin + glyph.Y)) / 2 - text.Y / 2;
    }

    // Sets only the coordinate along the layout direction. For blGlyphRight and blGlyphBottom the
    // margin is measured from the far edge and the text is placed back from the glyph.
    switch (layout) {
    case blGlyphLeft:
        glyphPos.X = margin;
        textPos.X = margin + glyph.X + spacing;
        break;
    case blGlyphRight:
        glyphPos.X = clientSize.X - margin - glyph.X;
        textPos.X = glyphPos.X - spacing - text.X;
        break;
    case blGlyphTop:
        glyphPos.Y = margin;
        textPos.Y = margin + glyph.Y + spacing;
        break;
    case blGlyphBottom:
        glyphPos.Y = clientSize.Y - margin - glyph.Y;
        textPos.Y = glyphPos.Y - spacing - text.Y;
        break;
    }

    // The pressed offset is applied to glyph and text alike, so both move together and keep their
    // distance.
    const TPoint shift{client.Left + offset.X, client.Top + offset.Y};
    result.GlyphPos = TPoint{glyphPos.X + shift.X, glyphPos.Y + shift.Y};
    result.TextBounds = TRect{bounds.Left + textPos.X + shift.X, bounds.Top + textPos.Y + shift.Y,
                              bounds.Right + textPos.X + shift.X, bounds.Bottom + textPos.Y + shift.Y};
    return result;
}

// ---------------------------------------------------------------- glyph lists

Integer TEcGlyphList::AllocateIndex()
{
    // OpenBit gives the lowest free slot, so a deleted one is used again before the list grows:
    // with 0, 1 and 2 taken and 1 deleted, the next image gets 1 and nothing is appended.
    const Integer index = FUsed.OpenBit();
    if (index >= Count()) {
        TBitmap empty(Width(), Height());
        // The base class's Add is named on purpose: this class's own Add calls AllocateIndex and
        // would recurse. The blank image only makes the slot exist; the caller replaces it.
        TCustomImageList::Add(&empty, nullptr);
    }
    FUsed.SetBits(index, true);
    ++FCount;
    return index;
}

// Replaces the slot's image in place instead of appending, so the indexes that other glyphs hold
// into the shared list do not move.
Integer TEcGlyphList::Add(TBitmap* image, TBitmap* mask)
{
    const Integer index = AllocateIndex();
    Replace(index, image, mask);
    return index;
}

Integer TEcGlyphList::AddMasked(TBitmap* image, TColor maskColor)
{
    const Integer index = AllocateIndex();
    ReplaceMasked(index, image, maskColor);
    return index;
}

// Only marks the slot as free; the picture stays until the slot is used again. Removing it would
// renumber the images behind it, whose indexes other glyphs have stored. A bad index or a second
// delete is ignored, which keeps FCount equal to the slots in use.
void TEcGlyphList::Delete(Integer index)
{
    if (index < 0 || index >= FUsed.Size() || !FUsed.Bits(index)) return;
    FUsed.SetBits(index, false);
    --FCount;
}

namespace {
// One cache for the whole process, made at first use and dropped again when it is empty.
std::unique_ptr<TEcGlyphCache> GlyphCache;
}

// The cache may be destroyed by FreeIfEmpty and made anew by a later call, so the reference is for
// immediate use and must not be kept.
TEcGlyphCache& TEcGlyphCache::Instance()
{
    if (!GlyphCache) GlyphCache = std::make_unique<TEcGlyphCache>();
    return *GlyphCache;
}

// Lets a caller ask without creating the cache, as Instance would.
bool TEcGlyphCache::Exists() { return GlyphCache != nullptr; }

// Called as a button glyph is destroyed, after that glyph has returned its list.
void TEcGlyphCache::FreeIfEmpty()
{
    if (GlyphCache && GlyphCache->Empty()) GlyphCache.reset();
}

// Buttons whose glyphs have the same size share one list, since an image list holds images of a
// single size. The cache owns the list; the caller gets a plain pointer and gives it back through
// ReturnList.
TEcGlyphList* TEcGlyphCache::GetList(Integer width, Integer height)
{
    for (auto it = FGlyphLists.rbegin(); it != FGlyphLists.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height) return it->get();
    FGlyphLists.push_back(std::make_unique<TEcGlyphList>(width, height));
    return FGlyphLists.back().get();
}

// A list with slots still in use belongs to other glyphs too and is kept. Otherwise it is
// destroyed here, so the caller has to delete its own indexes first and forget the pointer
// afterwards.
void TEcGlyphCache::ReturnList(TEcGlyphList* list)
{
    if (!list || list->UsedCount() > 0) return;
    std::erase_if(FGlyphLists, [list](const std::unique_ptr<TEcGlyphList>& l) { return l.get() == list; });
}

// ---------------------------------------------------------------- button glyph

TEcxButtonGlyph::TEcxButtonGlyph()
{
    // The handler holds this object's address, so the glyph must stay where it was constructed.
    FOriginal.OnChange = [this] { GlyphChanged(); };
}

TEcxButtonGlyph::~TEcxButtonGlyph()
{
    // Disconnected first, so that nothing during destruction can call back into GlyphChanged. The
    // order after it matters as well: Invalidate gives the list back, and only then can the cache
    // turn out to be empty.
    FOriginal.OnChange = nullptr;
    Invalidate();
    TEcGlyphCache::FreeIfEmpty();
}

void TEcxButtonGlyph::SetGlyph(TBitmap* value)
{
    // The images made from the old strip go before the strip changes; they may also be of another
    // size than the new ones.
    Invalidate();
    if (value) {
        FOriginal.Assign(*value);   // the strip's change event follows
    } else {
        // Null empties the strip. GlyphChanged skips its calculations at height 0 and reports the
        // change, so the button still repaints.
        FOriginal.SetSize(0, 0);
        GlyphChanged();
    }
}

// A strip of square cells gives its cell count (one cell when it would be more than five).
void TEcxButtonGlyph::GlyphChanged()
{
    Invalidate();
    if (FOriginal.Height() > 0) {
        // The bit 0x02000000 is masked off, so that GreyPixelColor can compare the value with the
        // colours it reads from pixels.
        FTransparentColor = static_cast<TColor>(FOriginal.TransparentColor() & ~0x02000000);
        // 64 x 16 gives 4 cells, 96 x 16 would be 6 and counts as 1, and 40 x 16 is no whole
        // number of squares and leaves the count as it was. A count set by hand is therefore
        // replaced when a strip of squares is assigned after it.
        if (FOriginal.Width() % FOriginal.Height() == 0) {
            Integer cells = FOriginal.Width() / FOriginal.Height();
            if (cells > 5) cells = 1;
            // An empty width divides evenly and gives 0 cells, which must not be stored:
            // FNumGlyphs is a divisor in CreateButtonGlyph and DrawEx.
            if (cells != 0) FNumGlyphs = cells;
        }
    }
    if (OnChange) OnChange();
}

// Zero is refused because the count is a divisor. OnChange is not called, so the owner has to
// repaint, as TEcSpeedButton::SetNumGlyphs does.
void TEcxButtonGlyph::SetNumGlyphs(Integer value)
{
    if (value == 0 || value == FNumGlyphs) return;
    Invalidate();
    FNumGlyphs = value;
}

// The disabled image depends on this setting, so the made images are dropped. No change is
// reported; the button's own setter repaints.
void TEcxButtonGlyph::SetGrayNewStyle(bool value)
{
    if (value == FGrayNewStyle) return;
    FGrayNewStyle = value;
    Invalidate();
}

// Forgets the images made for the states; the strip itself stays, and the next drawing makes what
// it needs. It has to be called whenever something the images were made from changes, because they
// are looked up by state alone. It does not repaint.
void TEcxButtonGlyph::Invalidate()
{
    for (Integer& index : FIndexs) {
        if (index != -1 && FGlyphList) FGlyphList->Delete(index);
        index = -1;
    }
    // Comes after the slots are freed, since ReturnList keeps a list that has some in use. The
    // pointer is cleared whether or not the list survives, so the next image asks for a list of
    // the size then current.
    if (FGlyphList && TEcGlyphCache::Exists()) TEcGlyphCache::Instance().ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

// Returns the index in FGlyphList of the image for a state, making it at first request and
// remembering it in FIndexs. The result is -1 when there is no strip or its cells have no width.
Integer TEcxButtonGlyph::CreateButtonGlyph(TEcButtonState state)
{
    // A strip of fewer than three cells has none for the pressed state, so that state shares the
    // image of rbsUp instead of storing a copy.
    if (state == rbsDown && FNumGlyphs < 3) state = rbsUp;
    if (FIndexs[state] != -1) return FIndexs[state];
    if (FOriginal.Empty()) return -1;

    const Integer w = FOriginal.Width() / FNumGlyphs;
    const Integer h = FOriginal.Height();
    // More cells than pixels, such as 4 cells in a width of 3, divide to 0; no bitmap or list of
    // that width is asked for.
    if (w == 0) return -1;
    if (!FGlyphList) FGlyphList = TEcGlyphCache::Instance().GetList(w, h);

    TBitmap scratch(w, h);
    scratch.Canvas().Brush().SetColor(clBtnFace);
    scratch.Canvas().FillRect(Rect(0, 0, w, h));
    auto copyCell = [&](Integer cell) {
        scratch.Canvas().CopyRect(Rect(0, 0, w, h), FOriginal.Canvas(), Rect(cell * w, 0, cell * w + w, h));
    };
    // The state's number is also its cell number; a state beyond the strip's last cell falls back
    // to cell 0.
    const Integer ownCell = static_cast<Integer>(state) < FNumGlyphs ? static_cast<Integer>(state) : 0;
    switch (state) {
    case rbsDisabled:
        if (FNumGlyphs < 2) {
            // One cell: the strip embossed, in the new style or the old black-outline one.
            std::unique_ptr<TBitmap> disabled(FGrayNewStyle ? CreateDisabledBitmapNewStyle(FOriginal, FTransparentColor)
                                                            : CreateDisabledBitmap(FOriginal, clBlack));
            // The mask colour has to be the background the chosen routine leaves round the shape:
            // FTransparentColor in the new style, clBtnFace in the other.
            FIndexs[state] = FGlyphList->AddMasked(disabled.get(), FGrayNewStyle ? FTransparentColor : clBtnFace);
            return FIndexs[state];
        }
        copyCell(1);
        break;
    case rbsInactive:
        // Only a full strip of five has a cell of its own for the inactive look; otherwise the
        // first cell is greyed pixel by pixel. This is slow, but done once, as the result is kept.
        if (FNumGlyphs == 5) {
            copyCell(4);
        } else {
            copyCell(0);
            for (Integer y = 0; y < h; ++y)
                for (Integer x = 0; x < w; ++x)
                    scratch.Canvas().SetPixel(x, y, GreyPixelColor(scratch.Canvas().Pixel(x, y), FTransparentColor));
        }
        break;
    default:
        copyCell(ownCell);
        break;
    }
    // The cells still carry the strip's transparent colour, also after greying, so it is cut out
    // here for the copied and the greyed ones alike.
    FIndexs[state] = FGlyphList->AddMasked(&scratch, FTransparentColor);
    return FIndexs[state];
}

// Returns the size drawn, or {0, 0} when there is no image. DrawEx places the drop-down mark from
// it.
TPoint TEcxButtonGlyph::DrawButtonGlyph(TCanvas& canvas, Integer x, Integer y, TEcButtonState state)
{
    const Integer index = CreateButtonGlyph(state);
    if (index < 0) return TPoint{0, 0};
    DrawImageOnGlass(*FGlyphList, index, canvas.Handle(), FPaintOnGlass, x, y);
    return TPoint{FGlyphList->Width(), FGlyphList->Height()};
}

void TEcxButtonGlyph::DrawButtonText(TCanvas& canvas, const String& caption, TRect textBounds,
                                     TEcButtonState state, Cardinal flags)
{
    // A solid brush would fill the text's background and cover the face already painted.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    flags |= (WordWrap ? UINT{DT_WORDBREAK} : 0) | DT_VCENTER;
    // Remembered because the disabled look changes the canvas font twice, and the canvas outlives
    // this call.
    const TColor textColor = canvas.Font().Color();
    if (state == rbsDisabled) {
        // The highlight copy lies one pixel down and right and is drawn first, so the shadow copy
        // stays readable on top.
        TRect shifted{textBounds.Left + 1, textBounds.Top + 1, textBounds.Right + 1, textBounds.Bottom + 1};
        canvas.Font().SetColor(clBtnHighlight);
        DrawThemedText(canvas.Handle(), caption, shifted, FPaintOnGlass, flags);
        canvas.Font().SetColor(clBtnShadow);
        DrawThemedText(canvas.Handle(), caption, textBounds, FPaintOnGlass, flags);
        canvas.Font().SetColor(textColor);
    } else {
        DrawThemedText(canvas.Handle(), caption, textBounds, FPaintOnGlass, flags);
    }
}

// Without an image list DrawEx falls back to the glyph's own strip.
TRect TEcxButtonGlyph::Draw(TCanvas& canvas, const TRect& client, TPoint offset, const String& caption,
                            TButtonLayout layout, Integer margin, Integer spacing, bool popupMark,
                            TEcButtonState state, Cardinal flags, bool paintOnGlass)
{
    return DrawEx(canvas, client, offset, caption, layout, margin, spacing, popupMark, nullptr, -1, state, flags,
                  paintOnGlass);
}

namespace {

// Covers a null list, a list of width 0 and the index -1 that stands for no image, so the callers
// need no checks of their own.
bool UsableImage(const TCustomImageList* images, Integer index)
{
    return images && images->Width() > 0 && index >= 0 && index < images->Count();
}

}  // namespace

// Takes the image from the list when there is a usable one, else from the strip, lets
// CalcButtonLayout place everything, then draws glyph, caption and mark. The area returned is the
// caption's, without the mark.
TRect TEcxButtonGlyph::DrawEx(TCanvas& canvas, const TRect& client, TPoint offset, const String& caption,
                              TButtonLayout layout, Integer margin, Integer spacing, bool popupMark,
                              TCustomImageList* images, Integer imageIndex, TEcButtonState state, Cardinal flags,
                              bool paintOnGlass)
{
    // Stored because the drawing methods called below read the member, not a parameter.
    FPaintOnGlass = paintOnGlass;
    const bool fromList = UsableImage(images, imageIndex);
    TPoint glyphSize{0, 0};
    // The layout needs the size of one cell: a strip of 64 x 16 with 4 cells counts as 16 x 16.
    if (fromList) glyphSize = {images->Width(), images->Height()};
    else if (!FOriginal.Empty()) glyphSize = {FOriginal.Width() / FNumGlyphs, FOriginal.Height()};
    const TEcButtonLayout l = CalcButtonLayout(canvas, client, offset, caption, layout, margin, spacing, popupMark,
                                               glyphSize, WordWrap, flags);
    const TPoint drawn = fromList ? DrawButtonImage(canvas, l.GlyphPos.X, l.GlyphPos.Y, state, *images, imageIndex)
                                  : DrawButtonGlyph(canvas, l.GlyphPos.X, l.GlyphPos.Y, state);
    DrawButtonText(canvas, l.Caption, l.TextBounds, state, flags);
    if (popupMark) {
        // Matches the choice in CalcButtonLayout, which has reserved the room there: beside the
        // glyph at half its height, or behind the caption.
        if (layout != blGlyphLeft && (FOriginal.Width() > 0 || fromList)) {
            DrawPopupMark(canvas, l.GlyphPos.X + drawn.X + 1, l.GlyphPos.Y + drawn.Y / 2, state);
        } else {
            // Without a caption the mark, 7 pixels wide, is centred: in a client area from 0 to 25
            // it starts at (25 - 7) / 2 = 9.
            const Integer x = l.Caption.IsEmpty() ? (client.Left + client.Right - 7) / 2 : l.TextBounds.Right + 3;
            DrawPopupMark(canvas, x, l.TextBounds.Top + (l.TextBounds.Bottom - l.TextBounds.Top) / 2, state);
        }
    }
    return l.TextBounds;
}

// An image of the list in the state: disabled in the list's own look (new style) or embossed
// from its shape, grey for an inactive flat button, else the image itself.
TPoint TEcxButtonGlyph::DrawButtonImage(TCanvas& canvas, Integer x, Integer y, TEcButtonState state,
                                        const TCustomImageList& images, Integer index)
{
    if (!UsableImage(&images, index)) return {0, 0};
    if (state == rbsDisabled && FGrayNewStyle) {
        images.Draw(canvas, x, y, index, false);
    } else if (state == rbsDisabled) {
        ImageListDrawDisabled(images, canvas, x, y, index, clBtnHighlight, clBtnShadow, true);
    } else if (state == rbsInactive) {
        // The grey image is made once and kept in the shared list, unlike the disabled looks,
        // which are drawn anew at every call.
        const Integer grey = CreateImageGlyph(state, images, index);
        if (grey >= 0) DrawImageOnGlass(*FGlyphList, grey, canvas.Handle(), FPaintOnGlass, x, y);
    } else {
        DrawImageOnGlass(images, index, canvas.Handle(), FPaintOnGlass, x, y);
    }
    return {images.Width(), images.Height()};
}

// The counterpart of CreateButtonGlyph for an image of a list, using the same FIndexs. The index
// found there does not say which list or image it was made from, so whoever changes either must
// call Invalidate, as TEcImageSpeedButton does.
Integer TEcxButtonGlyph::CreateImageGlyph(TEcButtonState state, const TCustomImageList& images, Integer index)
{
    if (state == rbsDown) state = rbsUp;
    // Either the image exists already or there is nothing to make it from; in the second case the
    // stored -1 tells the caller so.
    if (FIndexs[state] != -1 || images.Width() == 0 || images.Height() == 0 || images.Count() == 0)
        return FIndexs[state];
    const Integer w = images.Width(), h = images.Height();
    if (!FGlyphList) FGlyphList = TEcGlyphCache::Instance().GetList(w, h);
    TBitmap scratch(w, h);
    TCanvas& c = scratch.Canvas();
    switch (state) {
    case rbsDisabled:
        c.FillRectColor(Rect(0, 0, w, h), clBtnFace);
        ImageListDrawDisabled(images, c, 0, 0, index, clBtnHighlight, clBtnShadow, true);
        FIndexs[state] = FGlyphList->AddMasked(&scratch, clBtnFace);
        break;
    case rbsInactive:
        // The image is drawn over the face colour, which GreyPixelColor leaves alone; the
        // background therefore still has this exact colour when AddMasked cuts it out.
        c.FillRectColor(Rect(0, 0, w, h), clBtnFace);
        images.Draw(c, 0, 0, index);
        for (Integer py = 0; py < h; ++py)
            for (Integer px = 0; px < w; ++px) c.SetPixel(px, py, GreyPixelColor(c.Pixel(px, py), FTransparentColor));
        FIndexs[state] = FGlyphList->AddMasked(&scratch, clBtnFace);
        break;
    default: {
        // The list's own mask is copied along, so no colour has to serve as the transparent one
        // and the image keeps its pixels whatever their colour.
        TBitmap mask(w, h);
        c.FillRectColor(Rect(0, 0, w, h), clWhite);
        images.Draw(c, 0, 0, index);
        images.DrawMask(mask.Canvas(), 0, 0, index);
        FIndexs[state] = FGlyphList->Add(&scratch, &mask);
        break;
    }
    }
    return FIndexs[state];
}

// ---------------------------------------------------------------- speed buttons

const TEnumTypeInfo& TypeInfoOf(TButtonStyle)
{
    static const TEnumTypeInfo info("TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TEcDropDownMenuPos)
{
    static const TEnumTypeInfo info("TEcDropDownMenuPos", {"dmpBottom", "dmpRight"});
    return info;
}

TClass TEcCustomSpeedButton::StaticClass()
{
    // Built once, at the first call. The null argument stands where the two descendants pass
    // NewComponent: this class is a base and has no creator registered.
    static const TMetaClass meta("TEcCustomSpeedButton", TEcExGraphicControl::StaticClass(), nullptr,
                                 [](TMetaClass& m) {
        m.OnMessage(CM_ECBUTTONPRESSED, &TEcCustomSpeedButton::CMButtonPressed);
        m.OnMessage(CM_SYSCOLORCHANGE, &TEcCustomSpeedButton::CMSysColorChange);
        m.OnMessage(WM_LBUTTONDBLCLK, &TEcCustomSpeedButton::WMLButtonDblClk);
        m.OnMessage(WM_RBUTTONDOWN, &TEcCustomSpeedButton::WMRButton);
        m.OnMessage(WM_RBUTTONUP, &TEcCustomSpeedButton::WMRButton);
        m.OnMessage(WM_PAINT, &TEcCustomSpeedButton::WMPaint);
        using B = TEcCustomSpeedButton;
        // The group comes before Down, which only a grouped button keeps.
        TPublished<B>(&m)
            .Property("Alignment", &B::Alignment, &B::SetAlignment).Default(taCenter)
            .Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false)
            .Property("AllowTimer", &B::AllowTimer, &B::SetAllowTimer).Default(false)
            .Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0)
            .Property("Down", &B::Down, &B::SetDown).Default(false)
            .Property("DoubleBuffered", &B::DoubleBuffered, &B::SetDoubleBuffered).Default(true)
            .Property("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu)
            .Property("Flat", &B::Flat, &B::SetFlat).Default(false)
            .Property("GrayedInactive", &B::GrayedInactive, &B::SetGrayedInactive).Default(true)
            .Property("GrayNewStyle", &B::GrayNewStyle, &B::SetGrayNewStyle).Default(true)
            .Property("HintColor", &B::HintColor, &B::SetHintColor).Type("TColor").Default(clDefault)
            .Property("HotTrack", [](B* b) { return b->HotTrack(); }, [](B* b, bool v) { b->SetHotTrack(v); })
            .Default(false)
            .Property("HotTrackFontOptions", [](B* b) { return b->HotTrackFontOptions(); },
                      [](B* b, TEcTrackFontOptions v) { b->SetHotTrackFontOptions(v); })
            .Default(TEcTrackFontOptions{hoFollowFont, hoPreserveColor, hoPreserveStyle})
            .Property("HotTrackFont", [](B* b) { return &b->HotTrackFont(); }, [](B* b, TFont* v) { b->SetHotTrackFont(v); })
            .Stored([](B* b) { return HotTrackFontDiffers(b->HotTrackFont(), b->Font(), b->HotTrackFontOptions()); })
            .Property("InitPause", &B::InitPause, &B::SetInitPause).Default(500)
            .Property("Layout", &B::Layout, &B::SetLayout).Default(blGlyphTop)
            .Property("Margin", &B::Margin, &B::SetMargin).Default(-1)
            .Property("MarkDropDown", &B::MarkDropDown, &B::SetMarkDropDown).Default(true)
            .Property("MenuPosition", &B::MenuPosition, &B::SetMenuPosition).Default(dmpBottom)
            .Property("ModalResult", &B::ModalResult, &B::SetModalResult).Type("TModalResult").Default(mrNone)
            .Property("RepeatInterval", &B::RepeatInterval, &B::SetRepeatInterval).Default(100)
            .Property("Spacing", &B::Spacing, &B::SetSpacing).Default(1)
            .Property("Style", &B::Style, &B::SetStyle).Default(bsAutoDetect)
            .Property("Transparent", &B::Transparent, &B::SetTransparent).Default(false)
            .Property("WordWrap", &B::WordWrap, &B::SetWordWrap).Default(false)
            .Property("OnMouseEnter", &B::OnMouseEnter)
            .Property("OnMouseLeave", &B::OnMouseLeave)
            .Property("OnParentColorChange", &B::OnParentColorChanged)
            .Property("Color").Default(clBtnFace)
            .Property("ParentColor").Default(false)
            .Property("ParentShowHint").Default(false)
            .Property("ShowHint").Default(true);
    });
    return &meta;
}

// The values for colour, hint, parent settings and GrayNewStyle are the ones StaticClass declares
// as defaults. A property equal to its default is not stored with the form, so a value changed
// here has to be changed there too, or loaded buttons differ from the saved ones.
TEcCustomSpeedButton::TEcCustomSpeedButton(TComponent* AOwner) : TEcExGraphicControl(AOwner)
{
    // The button clicks from its own release handling.
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
    SetBounds(0, 0, 25, 25);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetParentShowHint(false);
    SetShowHint(true);
    FGlyph.SetGrayNewStyle(true);
    // A new strip repaints the button by itself; the glyph's other setters do not report, so the
    // button's setters call Invalidate.
    FGlyph.OnChange = [this] { Invalidate(); };
    // The hover font starts from the button's font, so switching hot tracking on does not change
    // the typeface until it is set.
    FollowHotTrackFont(FHotTrackFont, Font(), FHotTrackFontOptions);
    FHotTrackOptions.OnChanged = TNotifyEvent(this, &TEcCustomSpeedButton::HotTrackOptionsChanged);
}

TEcCustomSpeedButton::~TEcCustomSpeedButton() = default;

void TEcCustomSpeedButton::HotTrackOptionsChanged(TObject*)
{
    // The options show only while hot tracking is on, so otherwise there is nothing to repaint.
    if (FHotTrack) Invalidate();
}

bool TEcCustomSpeedButton::Inside(Integer x, Integer y) const
{
    return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
}

void TEcCustomSpeedButton::SetGrayNewStyle(bool value)
{
    if (value == FGlyph.GrayNewStyle()) return;
    // The glyph drops its made images without calling OnChange, hence the repaint that follows.
    FGlyph.SetGrayNewStyle(value);
    Invalidate();
}

// Latches or releases a button of a group. A button without a group cannot be latched, so true
// turns into false for it.
void TEcCustomSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0) value = false;
    // A latched button that may not leave its group without a pressed one refuses to go up here.
    // It goes up through CMButtonPressed instead, when another button of the group is latched.
    if (value == FDown || (FDown && !FAllowAllUp)) return;
    FDown = value;
    if (value) {
        if (FState == rbsUp) Invalidate();
        FState = rbsExclusive;
    } else {
        FState = rbsUp;
    }
    Repaint();
    // Sent after FDown is set, since the others look at this button's FDown to decide whether to
    // go up. A release needs no message: it makes nobody else change.
    if (value) NotifyGroup();
    Invalidate();
}

void TEcCustomSpeedButton::SetGroupIndex(Integer value)
{
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    // The buttons of the new group must react to a button joining them: if this one is latched,
    // theirs goes up, and they take over its AllowAllUp.
    NotifyGroup();
}

void TEcCustomSpeedButton::SetAllowAllUp(bool value)
{
    if (value == FAllowAllUp) return;
    FAllowAllUp = value;
    // The setting belongs to the group as a whole, so the other buttons are told to copy it.
    NotifyGroup();
}

void TEcCustomSpeedButton::SetAllowTimer(bool value)
{
    FAllowTimer = value;
    // Switched off, the timer goes at once, which also ends a running repeat. Switching on creates
    // nothing; MouseDown makes the timer at the first press.
    if (!value && FRepeatTimer) {
        FRepeatTimer->SetEnabled(false);
        delete FRepeatTimer;
        FRepeatTimer = nullptr;
    }
}

// Tells the siblings about this button's state: the group number travels in WParam and the sender
// in LParam. The broadcast goes to the parent's controls, whatever their group, so each receiver
// has to check whether it is meant. Without a group or a parent there is nobody to tell.
void TEcCustomSpeedButton::NotifyGroup()
{
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage message{CM_ECBUTTONPRESSED, FGroupIndex, reinterpret_cast<std::intptr_t>(this), 0};
    Parent()->Broadcast(message);
}

// Another button of the group went down: this one goes up, and the group keeps one AllowAllUp.
void TEcCustomSpeedButton::CMButtonPressed(TMessage& message)
{
    auto* sender = reinterpret_cast<TControl*>(message.LParam);
    auto* other = dynamic_cast<TEcCustomSpeedButton*>(sender);
    // Drops messages for other groups, from this button itself and from senders that are not speed
    // buttons.
    if (message.WParam != FGroupIndex || !Parent() || !Parent()->HandleAllocated() || !other || other == this)
        return;
    // The sender must be latched: a message caused by a new AllowAllUp or group number of a raised
    // button must not release this one. FDown is set directly because SetDown would refuse when
    // AllowAllUp is off.
    if (other->FDown && FDown) {
        FDown = false;
        FState = rbsUp;
        Repaint();
    }
    // The field is written without the setter, which would broadcast again from every receiver.
    FAllowAllUp = other->FAllowAllUp;
}

// The system's colours changed: the made images are made again in the new ones.
void TEcCustomSpeedButton::CMSysColorChange(TMessage&)
{
    // The made images have the old face, highlight and shadow colours in their pixels, so a
    // repaint alone would show them unchanged.
    FGlyph.Invalidate();
    Invalidate();
}

void TEcCustomSpeedButton::WMRButton(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // A context menu opened by the inherited handling can leave the pointer somewhere else, so the
    // hover state is taken from its real position.
    UpdateTracking();
}

// Starts a press. FDragging marks it as open until FinishPress closes it, at the release or, with
// a menu that opens by itself, right after the menu.
void TEcCustomSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Opening the menu lets messages through, so a second press could arrive here in the middle of
    // the first.
    if (FMenuTracking) return;
    TEcExGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Enabled() && !MouseOver()) {
        // A press can come without an enter message before it; a flat button would then be painted
        // inactive although the pointer is on it.
        FMouseOver = true;
        Invalidate();
    }
    if (Button != mbLeft || !Enabled()) return;
    // A latched button keeps its rbsExclusive look while it is pressed again.
    if (!FDown) {
        FState = rbsDown;
        Invalidate();
    }
    FDragging = true;
    if (FDropDownMenu && FDropDownMenu->AutoPopup()) {
        // The flag stays set through FinishPress, which then ends the press without a Click: with
        // a menu that opens by itself, the menu takes the click's place. It is cleared last, and
        // also on an exception, since a flag left behind would make the button ignore the mouse.
        FMenuTracking = true;
        try {
            DropDown(false);
            FinishPress(X, Y);
            DropClickOnButton();
        } catch (...) {
            FMenuTracking = false;
            throw;
        }
        FMenuTracking = false;
    }
    if (FAllowTimer) {
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TEcCustomSpeedButton::TimerExpired));
        }
        // The first pause is the long one; TimerExpired then changes to the short one. With the
        // default 500 and 100, a button held down clicks at about 500, 600, 700 ms and so on.
        FRepeatTimer->SetInterval(FInitRepeatPause);
        FRepeatTimer->SetEnabled(true);
    }
}

// The click that closed the menu, waiting for the parent, does not press the button again; a
// click elsewhere on the parent goes where it was made.
void TEcCustomSpeedButton::DropClickOnButton()
{
    TMsg next;
    // PM_NOREMOVE only looks, so a click meant for something else stays in the queue.
    if (!Parent() || !PeekMessage(&next, Parent(), WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE)) return;
    // The message's position is relative to the parent, while Inside expects the button's own
    // coordinates.
    const bool onButton = Inside(LoSmall(next.lParam) - Left(), HiSmall(next.lParam) - Top());
    // The range asked for also contains WM_LBUTTONUP, whose number lies between the two, so the
    // kind is tested before the message is dropped.
    if ((next.message == WM_LBUTTONDOWN || next.message == WM_LBUTTONDBLCLK) && onButton)
        DropPendingMessage(Parent(), next.message);
}

// The menu's anchor in the button's client coordinates. For 25 x 25: below, {-1, 25}, or {26, 25}
// for a menu aligned to its right edge; to the right, {25, -1}, or {-1, -1} when right-aligned, so
// the menu then extends to the left. A centred menu goes below at {12, 25}, whatever the position
// setting.
TPoint DropDownMenuPoint(TEcDropDownMenuPos position, TPopupAlignment alignment, Integer width, Integer height)
{
    if (alignment == paCenter) return {width / 2, height};
    if (position == dmpBottom) return alignment == paRight ? TPoint{width + 1, height} : TPoint{-1, height};
    return alignment == paRight ? TPoint{-1, -1} : TPoint{width, -1};
}

// Shows the menu and tells whether it did. With forced, a menu that does not open by itself is
// shown too; in the form designer none is.
bool TEcCustomSpeedButton::DropDown(bool forced)
{
    if (ComponentState().Contains(csDesigning) || !FDropDownMenu || !(forced || FDropDownMenu->AutoPopup()))
        return false;
    // Makes other controls give up what they have open or captured before the menu takes the
    // input.
    if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(this);
    FDropDownMenu->SetPopupComponent(this);
    const TPoint at = ClientToScreen(DropDownMenuPoint(FMenuPosition, FDropDownMenu->Alignment(), Width(), Height()));
    FDropDownMenu->Popup(at.X, at.Y);
    return true;
}

void TEcCustomSpeedButton::SetDropDownMenu(TPopupMenu* value)
{
    if (value == FDropDownMenu) return;
    // The notification moves along with the reference: Notification needs it to clear the pointer
    // when the menu is destroyed first.
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = value;
    if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
    if (FMarkDropDown) Invalidate();
}

void TEcCustomSpeedButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TEcExGraphicControl::Notification(AComponent, Operation);
    // Without this the pointer would outlive a menu that is freed before the button.
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// Drawn pressed for 20 ms, so that a click from code shows.  A latched button that may not go up
// stays latched.
void TEcCustomSpeedButton::ButtonClick()
{
    if (FMenuTracking || !Enabled() || (FDropDownMenu && FDropDownMenu->AutoPopup())) return;
    if (FState == rbsUp) {
        FState = rbsDown;
        // Repaint draws at once; an Invalidate would wait for the message loop and the pressed
        // look would not be seen during the Sleep.
        Repaint();
    }
    Sleep(20);
    try {
        // A grouped button clicks further down, after SetDown, so that its handler sees the new
        // Down value.
        if (FGroupIndex == 0) Click();
    } catch (...) {
        FState = rbsUp;
        Repaint();
        throw;
    }
    FState = rbsUp;
    if (FGroupIndex != 0) {
        SetDown(!FDown);
        // SetDown leaves FDown set when the button may not go up, but FState was put to rbsUp
        // above; this brings the two together again.
        if (FDown) FState = rbsExclusive;
        Click();
    } else {
        Repaint();
    }
}

// The click repeats while the button is held down on it; a failing click stops the repeats.
void TEcCustomSpeedButton::TimerExpired(TObject*)
{
    // Shortens the interval from the initial pause to the repeat pause; repeating the call on
    // later ticks does no harm.
    FRepeatTimer->SetInterval(FRepeatPause);
    // Moving off the button sets FState to rbsUp in MouseMove, which suspends the clicks while the
    // timer runs on, so they continue when the pointer comes back. A latched button is in
    // rbsExclusive and does not repeat.
    if (FState != rbsDown || GetCaptureControl() != this) return;
    try {
        Click();
    } catch (...) {
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TEcCustomSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TEcExGraphicControl::MouseMove(Shift, X, Y);
    // The pressed look follows the pointer only during a press that began on this button.
    if (!FDragging) return;
    TEcButtonState state = Inside(X, Y) ? rbsDown : rbsUp;
    // A latched button looks the same whether the pointer is on it or not.
    if (FDown) state = rbsExclusive;
    if (state == FState) return;
    FState = state;
    Repaint();
}

void TEcCustomSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TEcExGraphicControl::MouseUp(Button, Shift, X, Y);
    // Stopped before FinishPress, whose Click runs the program's handler; no repeat may arrive
    // from the timer meanwhile.
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (Button == mbLeft) FinishPress(X, Y);
}

// A plain button released leaves its hover look as if the pointer had gone; the pointer's real
// place then gives the look back.
void TEcCustomSpeedButton::FinishPress(Integer x, Integer y)
{
    // Makes the release after an automatic menu harmless: MouseDown has already finished that
    // press.
    if (!FDragging) return;
    FDragging = false;
    const bool inside = Inside(x, y);
    if (FGroupIndex == 0) {
        FState = rbsUp;
        MouseLeave(this);
        Perform(CM_MOUSELEAVE, 0, reinterpret_cast<std::intptr_t>(this));
        Invalidate();
    } else if (inside) {
        // For a latched button that may not go up, SetDown does nothing and the state remains
        // rbsExclusive.
        SetDown(!FDown);
    } else {
        // Released off the button: a latched one stays latched, any other is up, also when no
        // move told it that the pointer had left.
        FState = FDown ? rbsExclusive : rbsUp;
        Repaint();
    }
    // Comes after the state is settled, so the handler sees the final Down. The hover state is
    // looked up afterwards, since the handler may have moved, hidden or disabled the button.
    if (inside && !FMenuTracking) Click();
    UpdateTracking();
}

void TEcCustomSpeedButton::UpdateTracking()
{
    TPoint p;
    GetCursorPos(&p);
    TWinControl* parent = Parent();
    // The button counts as hovered only if it is the control found at the pointer, so one lying
    // over it wins. The handle is tested first because converting coordinates needs the parent's
    // window.
    const bool over = Enabled() && parent && parent->HandleAllocated() &&
                      parent->ClientRect().Contains(parent->ScreenToClient(p)) &&
                      parent->ControlAtPos(parent->ScreenToClient(p), true) == this && IsForegroundApplication();
    // Sent only on a change, so repeated calls raise no repeated enter or leave events.
    if (over != MouseOver()) Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, reinterpret_cast<std::intptr_t>(this));
}

void TEcCustomSpeedButton::Click()
{
    // Set before the inherited Click runs the handler, so a handler that assigns the form's
    // ModalResult has the last word.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TEcExGraphicControl::Click();
}

// Turned into DT_ flags because CalcButtonLayout and the text drawing both read the alignment from
// them.
Cardinal TEcCustomSpeedButton::AlignmentFlags() const
{
    switch (FGlyph.Alignment) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
    }
}

// Makes the image for the resting look ahead of the next painting. The index is not needed here:
// the glyph remembers it by state.
void TEcCustomSpeedButton::PrepareIdleGlyph()
{
    FGlyph.CreateButtonGlyph(!Enabled() ? rbsDisabled : FFlat ? rbsInactive : rbsUp);
}

void TEcCustomSpeedButton::Loaded()
{
    TEcExGraphicControl::Loaded();
    // Waits until the properties are loaded, since strip, cell count, Flat and Enabled all decide
    // which image is made.
    PrepareIdleGlyph();
}

void TEcCustomSpeedButton::EnabledChanged()
{
    TEcExGraphicControl::EnabledChanged();
    PrepareIdleGlyph();
    UpdateTracking();
    Repaint();
}

void TEcCustomSpeedButton::VisibleChanged()
{
    TEcExGraphicControl::VisibleChanged();
    // A button that appears under a resting pointer gets its hover look without waiting for a
    // mouse move.
    if (Visible()) UpdateTracking();
}

// While the button paints on glass it is painted with its parent, never on its own.
void TEcCustomSpeedButton::Repaint()
{
    if (InGlassPaint(this)) Invalidate();
    else TEcExGraphicControl::Repaint();
}

// Double-buffered: painted whole on a bitmap of the button's size, as far as a window shows the
// button (a button of a damaged form description may be far larger), then copied.
void TEcCustomSpeedButton::WMPaint(TMessage& message)
{
    if (CopyingParentImage(this)) return;   // its parent's picture is being taken for it
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    // Without a device context there is nothing to copy to, and on glass the button is painted
    // directly, so both take the inherited way, like a button with buffering off.
    if (!FDoubleBuffered || NeedsGlassPaint(this) || !dc) {
        InheritedMessage(StaticClass(), message);
        return;
    }
    const TSize shown = ShownSize();
    TBitmap buffer(shown.cx, shown.cy);
    // The same message with the buffer's device context in place of the window's, so the inherited
    // handling paints into the bitmap.
    TMessage inner{WM_PAINT, reinterpret_cast<std::intptr_t>(buffer.Canvas().Handle()), message.LParam, 0};
    InheritedMessage(StaticClass(), inner);
    CopyBits(dc, 0, 0, shown.cx, shown.cy, buffer.Canvas().Handle(), 0, 0, SRCCOPY);
}

// The button in its state: the face (themed or classic), then glyph and caption, moved down and
// right by a pixel while pressed.
void TEcCustomSpeedButton::Paint()
{
    // FState is brought into line with Enabled at painting time. Disabling also ends an open
    // press, so a later release causes no click; when enabled again, a latched button returns to
    // its latched state.
    if (!Enabled()) {
        FState = rbsDisabled;
        FDragging = false;
    } else if (FState == rbsDisabled) {
        FState = FDown && FGroupIndex != 0 ? rbsExclusive : rbsUp;
    }
    const bool designing = ComponentState().Contains(csDesigning);
    // A flat button shows its frame only under the pointer; in the designer it is drawn as if not
    // inactive, so that it can be seen.
    TEcButtonState drawState = FFlat && !MouseOver() && !designing ? rbsInactive : FState;
    const bool themed = StyleServices().Enabled();
    TCanvas& canvas = Canvas();
    const TRect r = themed ? PaintThemedFace(canvas) : PaintClassicFace(canvas, drawState);
    // Changed only after the face is painted: with GrayedInactive off, a flat button at rest still
    // has no frame, but its glyph keeps its colours. The disabled look takes precedence for the
    // glyph over the inactive one.
    if (FState == rbsDisabled || !FInactiveGrayed) drawState = FState;
    const bool pressed = FState == rbsDown || FState == rbsExclusive;
    // The shift depends on the look: one pixel both ways in the classic one, one to the right for
    // a themed flat button, none for a themed raised one.
    const TPoint offset = !pressed ? TPoint{0, 0} : themed ? TPoint{FFlat ? 1 : 0, 0} : TPoint{1, 1};
    DrawContent(canvas, r, offset, drawState, ShowsDropDownMark(), NeedsGlassPaint(this));
}

// Paints background and themed button, sets the canvas font for the caption and returns the
// theme's content area, in which DrawContent then lays out.
TRect TEcCustomSpeedButton::PaintThemedFace(TCanvas& canvas)
{
    const TRect client = ClientRect();
    if (NeedsGlassPaint(this)) canvas.FillRectColor(client, clBlack);
    else if (FTransparent) CopyParentImage(this, canvas);
    else if (!FDoubleBuffered) EraseWithParentBackground(this, canvas.Handle());
    else EraseWithParentBackground(this, canvas.Handle(), {0, 0});
    canvas.Font().Assign(FHotTrack && Hovered() ? FHotTrackFont : Font());
    const bool pressed = FState == rbsDown || FState == rbsExclusive;
    // Disabled comes before pressed and pressed before hot, so a latched button under the pointer
    // is still drawn pressed.
    TThemedElementDetails details =
        FFlat ? StyleServices().GetElementDetails(!Enabled() ? ttbButtonDisabled : pressed ? ttbButtonPressed
                                                  : Hovered() ? ttbButtonHot : ttbButtonNormal)
              : StyleServices().GetElementDetails(!Enabled() ? tbPushButtonDisabled : pressed ? tbPushButtonPressed
                                                  : Hovered() ? tbPushButtonHot : tbPushButtonNormal);
    StyleServices().DrawElement(canvas.Handle(), details, client);
    // Starts as the whole client area, so there is a usable rectangle if the theme does not supply
    // one.
    TRect content = client;
    StyleServices().GetElementContentRect(canvas.Handle(), details, client, content);
    return content;
}

TRect TEcCustomSpeedButton::PaintClassicFace(TCanvas& canvas, TEcButtonState drawState)
{
    TRect r = ClientRect();
    if (FTransparent) {
        CopyParentImage(this, canvas);
    } else {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        // A flat button takes its parent's colour and blends in; its own Color is used for the
        // frame shades and the latched pattern.
        canvas.Brush().SetColor(FFlat && Parent() ? Parent()->Color() : Color());
        canvas.FillRect(r);
    }
    const bool pressed = FState == rbsDown || FState == rbsExclusive;
    // Without a frame, a flat button insets by 2, exactly what DrawSpeedButtonFrame returns for
    // flat ones (one pixel of frame, one of gap), so the content does not jump when the frame
    // appears. A latched flat button keeps its frame without the pointer.
    if (drawState != rbsInactive || FState == rbsExclusive)
        r = DrawSpeedButtonFrame(canvas, r, pressed, FFlat, FStyle, Color());
    else if (FFlat)
        r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    if (FState == rbsExclusive && !FTransparent && (!FFlat || drawState == rbsInactive)) {
        std::unique_ptr<TBitmap> pattern(CreateCheckerPattern(Color(), clBtnHighlight));
        canvas.Brush().SetBitmap(pattern.get());
        // r lies one pixel inside the frame, so it is widened by one on each side for the pattern
        // to reach it: r of 2..23 fills 1..24.
        canvas.FillRect(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
        // Detached before pattern goes out of scope and frees the bitmap the brush refers to.
        canvas.Brush().SetBitmap(nullptr);
    }
    // With the hot-track options enabled, a latched button keeps the hot-track face when the
    // pointer is gone; otherwise it needs the pointer.
    if (FHotTrack && ((FHotTrackOptions.Enabled() && FDown) || Hovered())) return PaintHotTrack(canvas, r);
    canvas.Font().Assign(Font());
    return r;
}

// The hover pattern: one checkerboard of the two colours asked for last, kept for the process.
namespace {
struct THoverPattern {
    std::unique_ptr<TBitmap> Bitmap;
    TColor Color1 = clNone, Color2 = clNone;
};
THoverPattern HoverPattern;

// The bitmap stays owned by HoverPattern and lasts until other colours are asked for, so callers
// must not free or keep it.
TBitmap* HoverPatternOf(TColor color1, TColor color2)
{
    if (!HoverPattern.Bitmap || HoverPattern.Color1 != color1 || HoverPattern.Color2 != color2) {
        HoverPattern.Bitmap.reset(CreateCheckerPattern(color1, color2));
        HoverPattern.Color1 = color1;
        HoverPattern.Color2 = color2;
    }
    return HoverPattern.Bitmap.get();
}
}  // namespace

// Fills the face in the hot-track colour and returns the content area. The font is set first, as
// it applies even when the options are disabled and the face is left as it is.
TRect TEcCustomSpeedButton::PaintHotTrack(TCanvas& canvas, const TRect& r)
{
    canvas.Font().Assign(FHotTrackFont);
    if (!FHotTrackOptions.Enabled()) return r;
    if (FDown) canvas.Brush().SetBitmap(HoverPatternOf(FHotTrackOptions.Color(), clWindow));
    else canvas.Brush().SetColor(FHotTrackOptions.Color());
    TRect face = r;
    if (FHotTrackOptions.FrameVisible()) {
        // The pen colour is put back, as the canvas is used further after this.
        const TColor pen = canvas.Pen().Color();
        canvas.Pen().SetColor(FHotTrackOptions.FrameColor());
        canvas.Rectangle(TRect{0, 0, Width(), Height()});
        canvas.Pen().SetColor(pen);
    } else {
        // Without a frame the filled area replaces r as content area: a raised 25 x 25 button
        // gives {1, 2, 24, 23}, a flat one {1, 1, 24, 24}.
        const TRect c = ClientRect();
        const Integer dy = FFlat ? 1 : 2;
        face = TRect{c.Left + 1, c.Top + dy, c.Right - 1, c.Bottom - dy};
        canvas.FillRect(face);
    }
    // The brush must not go on referring to the shared pattern, which the next button with other
    // colours replaces.
    if (FDown) canvas.Brush().SetBitmap(nullptr);
    return face;
}

void TEcCustomSpeedButton::SetHotTrackFont(TFont* value)
{
    if (value && value != &FHotTrackFont) FHotTrackFont.Assign(*value);
}

void TEcCustomSpeedButton::SetHotTrackFontOptions(TEcTrackFontOptions value)
{
    if (value == FHotTrackFontOptions) return;
    FHotTrackFontOptions = value;
    // Attributes that are no longer preserved take the button's font at once, not at its next
    // change.
    FollowHotTrackFont(FHotTrackFont, Font(), FHotTrackFontOptions);
}

void TEcCustomSpeedButton::SetHotTrackOptions(TEcHotTrackOptions* value)
{
    if (value && value != &FHotTrackOptions) FHotTrackOptions.Assign(value);
}

void TEcCustomSpeedButton::AssignHotTrack(IEcHotTrack* Source)
{
    if (!Source || Source == this) return;
    SetHotTrack(Source->HotTrack());
    // The font comes before its options: when these change, the attributes that are not preserved
    // are then taken from this button's own font, and the preserved ones keep the source's values.
    SetHotTrackFont(&Source->HotTrackFont());
    SetHotTrackFontOptions(Source->HotTrackFontOptions());
    SetHotTrackOptions(&Source->HotTrackOptions());
}

bool TEcCustomSpeedButton::WantKey(Integer Key, TShiftState Shift)
{
    if (IsAccel(static_cast<Word>(Key), Caption()) && Enabled() && Shift.Contains(ssAlt)) {
        // The key counts as handled even when input may not act on the button, so it does not go
        // on to another control with the same accelerator.
        if (InputMayActOn(this)) Click();
        return true;
    }
    return TEcExGraphicControl::WantKey(Key, Shift);
}

void TEcCustomSpeedButton::WMLButtonDblClk(TMessage& message)
{
    if (FMenuTracking) return;
    InheritedMessage(StaticClass(), message);
    // Tested after the inherited handling; a double-click event is raised for a latched button
    // only.
    if (FDown) DblClick();
}

void TEcCustomSpeedButton::FontChanged()
{
    TEcExGraphicControl::FontChanged();
    // Followed again at each change of the font, since the hover font is a copy and would keep the
    // old attributes.
    FollowHotTrackFont(FHotTrackFont, Font(), FHotTrackFontOptions);
    Invalidate();
}

// Hover repaints a button whose look follows the mouse: a styled or hot-tracking one, or a flat
// one while no window holds the mouse, entered when it is not dragged automatically, left when it
// is not held down itself.  Nothing is repainted while something is being dragged.
bool TEcCustomSpeedButton::HoverRepaints(bool flatCase) const
{
    return (StyleServices().Enabled() || FHotTrack || (FFlat && flatCase && !GetCapture())) && !DragInProgress();
}

void TEcCustomSpeedButton::MouseEnter(TControl* Control)
{
    if (ComponentState().Contains(csDesigning) || MouseOver() || !Enabled()) return;
    TEcExGraphicControl::MouseEnter(Control);
    if (HoverRepaints(DragMode() != dmAutomatic)) Invalidate();
}

void TEcCustomSpeedButton::MouseLeave(TControl* Control)
{
    if (!MouseOver() || !Enabled()) return;
    TEcExGraphicControl::MouseLeave(Control);
    if (HoverRepaints(!FDragging)) Invalidate();
}

// ---------------------------------------------------------------- TEcSpeedButton
TClass TEcSpeedButton::StaticClass()
{
    static const TMetaClass meta("TEcSpeedButton", TEcCustomSpeedButton::StaticClass(), NewComponent<TEcSpeedButton>,
                                 [](TMetaClass& m) {
        using B = TEcSpeedButton;
        // A glyph taken from the action is not stored with the form, as ActionChange builds it
        // again from the action's image list.
        TPublished<B>(&m)
            .Property("Glyph", [](B* b) { return &b->Glyph(); }, [](B* b, TBitmap* v) { b->SetGlyph(v); })
            .Stored([](B* b) { return !b->GlyphFromAction(); })
            .Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1)
            .Property("HotTrackGlyph", [](B* b) { return &b->HotTrackGlyph(); },
                      [](B* b, TBitmap* v) { b->SetHotTrackGlyph(v); })
            .Property("HotTrackOptions", [](B* b) { return &b->HotTrackOptions(); },
                      [](B* b, TEcHotTrackOptions* v) { b->SetHotTrackOptions(v); });
    });
    return &meta;
}

TEcSpeedButton::TEcSpeedButton(TComponent* AOwner) : TEcCustomSpeedButton(AOwner)
{
    FHotTrackGlyph.OnChange = [this] { Invalidate(); };
}

void TEcSpeedButton::SetGlyph(TBitmap* value)
{
    ButtonGlyph().SetGlyph(value);
    // A glyph set here is the button's own: it is stored, and a later action change does not
    // replace it unless it is empty.
    FGlyphFromAction = false;
}

void TEcSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TEcCustomSpeedButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults, a group number already set on the button wins over the action's.
    if (!CheckDefaults || GroupIndex() == 0) SetGroupIndex(action->GroupIndex());
    TCustomImageList* images = action->ActionList() ? action->ActionList()->Images() : nullptr;
    // Only an empty glyph or one that came from an action is replaced.
    if (!(Glyph().Empty() || FGlyphFromAction) || !images) return;
    const Integer index = action->ImageIndex();
    if (index < 0 || index >= images->Count()) return;
    // The image over magenta, which the glyph then takes as its transparent colour.
    constexpr TColor backdrop = 0x00FF00FF;
    TBitmap image;
    image.SetSize(images->Width(), images->Height());
    image.Canvas().Brush().SetColor(backdrop);
    image.Canvas().FillRect(Rect(0, 0, image.Width(), image.Height()));
    images->Draw(image.Canvas(), 0, 0, index);
    image.SetTransparentColor(backdrop);
    // Goes to the inner glyph directly, because this class's SetGlyph would mark the picture as
    // the button's own.
    ButtonGlyph().SetGlyph(&image);
    FGlyphFromAction = true;
}

// The link casts its client to TEcCustomSpeedButton without a check, so it fits these buttons
// only.
TControl::TControlActionLinkClass TEcSpeedButton::GetActionLinkClass() const
{
    return &TControlActionLink::Make<TEcSpeedButtonActionLink>;
}

void TEcSpeedButton::SetNumGlyphs(Integer value)
{
    // Five is the largest strip the glyph knows, one cell for each state. The repaint is needed
    // because the glyph's setter does not report the change.
    ButtonGlyph().SetNumGlyphs(value > 5 ? 5 : value);
    Invalidate();
}

void TEcSpeedButton::DrawContent(TCanvas& canvas, const TRect& r, TPoint offset, TEcButtonState state,
                                 bool drawMark, bool paintOnGlass)
{
    TEcxButtonGlyph& glyph = ButtonGlyph();
    // Under the pointer the hot-track glyph, if there is one, replaces the ordinary one; layout,
    // caption and state are the same for both.
    if (HotTrack() && Hovered() && !FHotTrackGlyph.Glyph().Empty()) {
        // Copied at each drawing, so the hot-track glyph needs no notice when a setting of the
        // ordinary one changes. The setters return early on equal values, so its made images
        // survive. The cell count is copied too: both strips must have the same number of cells.
        FHotTrackGlyph.Alignment = glyph.Alignment;
        FHotTrackGlyph.WordWrap = glyph.WordWrap;
        FHotTrackGlyph.SetGrayNewStyle(glyph.GrayNewStyle());
        FHotTrackGlyph.SetNumGlyphs(glyph.NumGlyphs());
        FHotTrackGlyph.Draw(canvas, r, offset, Caption(), Layout(), Margin(), Spacing(), drawMark, state,
                            AlignmentFlags(), paintOnGlass);
        return;
    }
    glyph.Draw(canvas, r, offset, Caption(), Layout(), Margin(), Spacing(), drawMark, state, AlignmentFlags(),
               paintOnGlass);
}

// ---------------------------------------------------------------- TEcImageSpeedButton
TClass TEcImageSpeedButton::StaticClass()
{
    static const TMetaClass meta("TEcImageSpeedButton", TEcCustomSpeedButton::StaticClass(),
                                 NewComponent<TEcImageSpeedButton>, [](TMetaClass& m) {
        using B = TEcImageSpeedButton;
        TPublished<B>(&m)
            .Property("Images", &B::Images, &B::SetImages)
            .Property("ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default(-1)
            .Property("HotTrackImageIndex", &B::HotTrackImageIndex, &B::SetHotTrackImageIndex);
    });
    return &meta;
}

TEcImageSpeedButton::TEcImageSpeedButton(TComponent* AOwner) : TEcCustomSpeedButton(AOwner)
{
    // Tells the button when the list's images change, so the grey image made from one of them is
    // dropped.
    FImageChangeLink.OnChange = TNotifyEvent(this, &TEcImageSpeedButton::ImagesChanged);
}

TEcImageSpeedButton::~TEcImageSpeedButton() = default;

void TEcImageSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TEcCustomSpeedButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults a list already set is kept. The list goes before the index, because
    // setting a null list resets the index to -1.
    if ((!CheckDefaults || !FImages) && action->ActionList()) SetImages(action->ActionList()->Images());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
}

// This link casts its client to TEcImageSpeedButton, one class further down than the link of
// TEcSpeedButton does.
TControl::TControlActionLinkClass TEcImageSpeedButton::GetActionLinkClass() const
{
    return &TControlActionLink::Make<TEcImageSpeedButtonActionLink>;
}

// The made grey image is of the image shown: another image or list needs another.
void TEcImageSpeedButton::ImagesChanged(TObject*)
{
    ButtonGlyph().Invalidate();
    Invalidate();
}

void TEcImageSpeedButton::SetImages(TCustomImageList* value)
{
    if (!ReplaceImageListRef(this, value, FImages, &FImageChangeLink)) return;
    // An index without a list means nothing; at -1 a later action change may supply both again.
    if (!FImages) FImageIndex = -1;
    ImagesChanged(this);
}

void TEcImageSpeedButton::SetImageIndex(Integer value)
{
    if (value == FImageIndex) return;
    FImageIndex = value;
    // The grey image was made from the old index and would still be found by its state. It goes
    // even when the hot-track image is showing and no repaint is needed yet.
    ButtonGlyph().Invalidate();
    if (!ShowsHotTrackImage()) Invalidate();
}

void TEcImageSpeedButton::SetHotTrackImageIndex(Integer value)
{
    if (value == FHotTrackImageIndex) return;
    // Asked before and after the change: a new index can end the hot-track image as well as start
    // it, and either way the picture differs.
    const bool showing = ShowsHotTrackImage();
    FHotTrackImageIndex = value;
    if (showing || ShowsHotTrackImage()) Invalidate();
}

void TEcImageSpeedButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TEcCustomSpeedButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        // The list is being destroyed, so the reference is just dropped; the grey image made from
        // it goes too.
        FImages = nullptr;
        FImageIndex = -1;
        ButtonGlyph().Invalidate();
    }
}

void TEcImageSpeedButton::DrawContent(TCanvas& canvas, const TRect& r, TPoint offset, TEcButtonState state,
                                      bool drawMark, bool paintOnGlass)
{
    // The list may be null and the index -1 or out of range; DrawEx tests both and then draws the
    // caption without an image.
    const Integer index = ShowsHotTrackImage() ? FHotTrackImageIndex : FImageIndex;
    ButtonGlyph().DrawEx(canvas, r, offset, Caption(), Layout(), Margin(), Spacing(), drawMark, FImages, index, state,
                         AlignmentFlags(), paintOnGlass);
}

// ---------------------------------------------------------------- action links
IMPLEMENT_CLASS(TEcSpeedButtonActionLink, TControlActionLink, nullptr)
IMPLEMENT_CLASS(TEcImageSpeedButtonActionLink, TEcSpeedButtonActionLink, nullptr)

TEcSpeedButtonActionLink::TEcSpeedButtonActionLink(TControl* AClient)
    : TControlActionLink(AClient), FClient(static_cast<TEcCustomSpeedButton*>(AClient))
{
}

// Checked is tied to Down only where the button can go both ways: in a group and with AllowAllUp,
// since SetDown would otherwise refuse the release. Once Down differs from the action's Checked,
// the button goes its own way and is left alone.
bool TEcSpeedButtonActionLink::IsCheckedLinked() const
{
    return TControlActionLink::IsCheckedLinked() && FClient->GroupIndex() != 0 && FClient->AllowAllUp() &&
           FClient->Down() == CustomAction()->Checked();
}

// Linked as long as both numbers agree; a group number changed on the button alone breaks the tie,
// and SetGroupIndex then leaves it.
bool TEcSpeedButtonActionLink::IsGroupIndexLinked() const
{
    return CustomAction() && CustomAction()->GroupIndex() == FClient->GroupIndex();
}

void TEcSpeedButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TEcSpeedButtonActionLink::SetGroupIndex(Integer Value)
{
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

// The inherited conditions plus equal indexes, so an image chosen on the button itself is not
// overwritten by the action.
bool TEcImageSpeedButtonActionLink::IsImageIndexLinked() const
{
    return TEcSpeedButtonActionLink::IsImageIndexLinked() &&
           CustomAction()->ImageIndex() == static_cast<TEcImageSpeedButton*>(FClient)->ImageIndex();
}

void TEcImageSpeedButtonActionLink::SetImageIndex(Integer Value)
{
    if (IsImageIndexLinked()) static_cast<TEcImageSpeedButton*>(FClient)->SetImageIndex(Value);
}
