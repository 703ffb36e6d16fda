/*
 * Keeps a list of equally sized pictures as pixel arrays with a transparency flag per pixel, cut
 * out of bitmaps when they are added, and paints them onto canvases. FImages and FImages2x run in
 * parallel: an index names the same picture in both, and an empty entry in the second means there
 * is no version at twice the size. Edits of the list end in Change, which tells the registered
 * links and then OnChange. Painting goes from Draw through DoDraw, which picks the version to
 * show, to DrawPixels. List and links point at each other, so the destructor of either one unhooks
 * it from the other.
 */
#include "platform/stdctrls/ImgList.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

IMPLEMENT_CLASS(TCustomImageList, TComponent, NewComponent<TCustomImageList>)
IMPLEMENT_CLASS(TImageList, TCustomImageList, NewComponent<TImageList>)

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(Integer AWidth, Integer AHeight)
    : TComponent(nullptr), FWidth(AWidth), FHeight(AHeight)
{
}

void TCustomImageList::SetWidth(Integer value)
{
    // Only a real change drops the pictures: their arrays were cut for the old size, and drawing
    // indexes them with the current one.
    if (FWidth == value) return;
    FWidth = value;
    Clear();
}

void TCustomImageList::SetHeight(Integer value)
{
    if (FHeight == value) return;
    FHeight = value;
    Clear();
}

TCustomImageList::~TCustomImageList()
{
    // A link may outlive the list; with its sender cleared, its destructor does not call back into
    // a destroyed object.
    for (TChangeLink* link : FChangeLinks) link->FSender = nullptr;
}

TChangeLink::~TChangeLink()
{
    if (FSender) FSender->UnRegisterChanges(this);
}

// A link hangs on one list at a time. Registering it again here does nothing, so it is not called
// twice per change, and a link of another list leaves that one first.
void TCustomImageList::RegisterChanges(TChangeLink* Value)
{
    if (Value->FSender == this) return;
    if (Value->FSender) Value->FSender->UnRegisterChanges(Value);
    Value->FSender = this;
    FChangeLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value)
{
    std::erase(FChangeLinks, Value);
    if (Value->FSender == this) Value->FSender = nullptr;
}

void TCustomImageList::Change()
{
    // The loop runs over a copy, so a handler can register or unregister links without
    // invalidating the iteration. A link added meanwhile hears only of the next change.
    for (TChangeLink* link : std::vector<TChangeLink*>(FChangeLinks)) link->OnChange(this);
    OnChange(this);
}

void TCustomImageList::CheckIndex(Integer index) const
{
    if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index " + IntToStr(index));
}

// The bitmap is a horizontal strip: with a width of 16, cell 2 starts at x = 32, or at 64 for
// scale 2. Where the strip is smaller than the cell, the pixels stay 0 and opaque.
TCustomImageList::TImage TCustomImageList::Cut(TBitmap* image, TBitmap* mask, Integer cell, bool useColor,
                                               TColor maskColor, Integer scale) const
{
    const Integer w = FWidth * scale, h = FHeight * scale;
    TImage result;
    result.Pixels.assign(static_cast<size_t>(w) * h, 0);
    result.Transparent.assign(result.Pixels.size(), false);
    Cardinal key = static_cast<Cardinal>(ColorToRGB(maskColor));
    for (Integer y = 0; y < h && y < image->Height(); ++y)
        for (Integer x = 0; x < w && cell * w + x < image->Width(); ++x) {
            TColor c = image->Canvas().Pixel(cell * w + x, y);
            size_t i = static_cast<size_t>(y) * w + x;
            result.Pixels[i] = static_cast<Cardinal>(ColorToRGB(c));
            // The colour key wins over a mask. In a mask, every colour but black means
            // transparent; with neither key nor mask the cell is opaque.
            if (useColor)
                result.Transparent[i] = result.Pixels[i] == key;
            else if (mask && !mask->Empty())
                result.Transparent[i] = (ColorToRGB(mask->Canvas().Pixel(cell * w + x, y)) & 0xFFFFFF) != 0;
        }
    return result;
}

// Returns the index of the first new picture, or -1 when there is nothing to add.
Integer TCustomImageList::AddCells(TBitmap* image, TBitmap* mask, bool useColor, TColor maskColor, TBitmap* image2x)
{
    if (!image || image->Empty() || FWidth <= 0) return -1;
    Integer first = Count();
    // A strip 70 wide gives four cells of 16 and its last 6 columns are ignored; one narrower than
    // a cell still gives one.
    Integer cells = std::max(1, image->Width() / FWidth);
    const Integer cells2x = image2x && !image2x->Empty() ? image2x->Width() / (2 * FWidth) : 0;
    for (Integer cell = 0; cell < cells; ++cell) {
        FImages.push_back(Cut(image, mask, cell, useColor, maskColor));
        // Cells beyond the end of the larger strip get an empty entry, which keeps both arrays the
        // same length.
        FImages2x.push_back(cell < cells2x ? Cut(image2x, nullptr, cell, true, maskColor, 2) : TImage{});
    }
    Change();
    return first;
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) { return AddCells(Image, Mask, false, clNone); }

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) { return AddCells(Image, nullptr, true, MaskColor); }

Integer TCustomImageList::AddMasked(TBitmap* Image, TBitmap* Image2x, TColor MaskColor)
{
    return AddCells(Image, nullptr, true, MaskColor, Image2x);
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    CheckIndex(Index);
    FImages[Index] = Cut(Image, Mask, 0, false, clNone);
    // The old version at twice the size must go too, or dense screens would keep showing the
    // former picture.
    FImages2x[Index] = {};
    Change();
}

void TCustomImageList::ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor)
{
    CheckIndex(Index);
    FImages[Index] = Cut(NewImage, nullptr, 0, true, MaskColor);
    FImages2x[Index] = {};
    Change();
}

void TCustomImageList::Delete(Integer Index)
{
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    FImages2x.erase(FImages2x.begin() + Index);
    Change();
}

void TCustomImageList::Clear()
{
    FImages.clear();
    FImages2x.clear();
    Change();
}

void DitherImage(TCanvas& Canvas, const TRect& Rect, TColor Color, TDrawingStyle Style)
{
    for (Integer y = 0; y < Rect.Bottom - Rect.Top; ++y)
        for (Integer x = 0; x < Rect.Right - Rect.Left; ++x)
            if (Style == dsSelected ? (x + y) % 2 == 1 : x % 2 == 0 || y % 2 == 0)
                Canvas.SetPixel(Rect.Left + x, Rect.Top + y, Color);
}

void TCustomImageList::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled) const
{
    // An index outside the list, such as -1, draws nothing instead of raising an exception.
    if (Index >= 0 && Index < Count()) DoDraw(Index, Canvas, X, Y, Enabled);
}

bool TCustomImageList::HasDoubleSize(Integer Index) const
{
    return Index >= 0 && Index < static_cast<Integer>(FImages2x.size()) && !FImages2x[Index].Pixels.empty();
}

void TCustomImageList::DrawDoubleSize(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled) const
{
    if (HasDoubleSize(Index)) DrawPixels(FImages2x[Index], 2, Canvas, X, Y, Enabled);
}

// On a canvas of two pixels per unit (a window on a dense screen) an image with its version at
// twice the size shows that version, one of its pixels for each of the canvas's, over what the
// canvas holds there.
void TCustomImageList::DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, bool Enabled) const
{
    if (Canvas.PixelRatio() != 2 || !HasDoubleSize(Index)) {
        DrawPixels(ImagePixels(Index), 1, Canvas, X, Y, Enabled);
        return;
    }
    const TRect box{X, Y, X + Width(), Y + Height()}, pixels{0, 0, 2 * Width(), 2 * Height()};
    TBitmap picture(pixels.Right, pixels.Bottom);
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    // The canvas content has to be fetched first: DrawPixels skips transparent pixels, and the
    // final SRCCOPY replaces the whole box.
    picture.Canvas().CopyRect(pixels, Canvas, box);
    DrawDoubleSize(picture.Canvas(), 0, 0, Index, Enabled);
    Canvas.StretchBlt(box, picture, pixels, SRCCOPY);
}

// Disabled: the image's dark pixels become a highlight-coloured copy one pixel (at twice the size
// two) down and right under a shadow-coloured copy, the rest stays transparent.  Enabled: the
// opaque pixels over the background colour, when the style has one, then the dither of the
// focused and selected styles.
void TCustomImageList::DrawPixels(const TImage& image, Integer scale, TCanvas& Canvas, Integer X, Integer Y,
                                  bool Enabled) const
{
    const Integer w = Width() * scale, h = Height() * scale;
    const bool background = Enabled && FDrawingStyle != dsTransparent && FBkColor != clNone;
    if (background) Canvas.FillRectColor(TRect{X, Y, X + w, Y + h}, FBkColor);
    auto dark = [&](size_t i) {
        Cardinal p = image.Pixels[i];
        // Dark means that the three channels add up to less than 576: 0x808080 gives 384 and
        // counts, 0xC0C0C0 gives exactly 576 and does not.
        return !image.Transparent[i] && ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 0xC0;
    };
    // Enabled runs pass 2 alone. Disabled draws the highlight in pass 0 and the shadow in pass 1,
    // so the shadow ends on top where they overlap; pass 2 then sets nothing.
    for (Integer pass = Enabled ? 2 : 0; pass < 3; ++pass)
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (pass == 2 && Enabled && !image.Transparent[i])
                    Canvas.SetPixel(X + x, Y + y, static_cast<TColor>(image.Pixels[i]));
                else if (pass == 0 && dark(i))
                    Canvas.SetPixel(X + x + scale, Y + y + scale, clBtnHighlight);
                else if (pass == 1 && dark(i))
                    Canvas.SetPixel(X + x, Y + y, clBtnShadow);
            }
    // The dither covers the whole box, transparent pixels included, and needs a painted
    // background: with FBkColor at clNone there is none.
    if (background && (FDrawingStyle == dsFocus || FDrawingStyle == dsSelected) && FBlendColor != clNone)
        DitherImage(Canvas, TRect{X, Y, X + w, Y + h}, FBlendColor, FDrawingStyle);
}

void TCustomImageList::DrawMask(TCanvas& Canvas, Integer X, Integer Y, Integer Index) const
{
    if (Index < 0 || Index >= Count()) return;
    const TImage image = ImagePixels(Index);
    const Integer w = Width(), h = Height();
    // White marks transparent pixels, the same convention by which Cut reads a mask.
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x)
            Canvas.SetPixel(X + x, Y + y, image.Transparent[static_cast<size_t>(y) * w + x] ? clWhite : clBlack);
}

void TCustomImageList::GetBitmap(Integer Index, TBitmap& Image, TColor Background) const
{
    CheckIndex(Index);
    Image.SetSize(Width(), Height());
    // Transparent pixels are not drawn, so this fill is what shows through them.
    Image.Canvas().FillRectColor(TRect{0, 0, Width(), Height()}, Background);
    Draw(Image.Canvas(), 0, 0, Index, true);
}
