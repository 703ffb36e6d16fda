#pragma once
// Image lists: equal-sized images, each with a mask of its transparent pixels, drawn in one of
// the drawing styles or in the classic disabled look (embossed in the shadow and highlight
// colours).  A descendant may keep its pictures its own way: it answers the count, the size, the
// drawing and the pixels of its images, from which the disabled look and the mask are drawn.
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/graphics/Bitmaps.h"

class TCustomImageList;

// How images are drawn: over the background colour (transparent without one), straight over what
// is beneath, or as normal and then dithered with the blend colour, every other pixel (selected)
// or three pixels in four (focused).
enum TDrawingStyle : Byte { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TColorDepth : Byte { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

// The dither of the focused and selected styles over Rect, its pattern counted from Rect's corner:
// selected sets the pixels whose column and row differ in parity, focused those in an even column
// or an even row.
void DitherImage(TCanvas& Canvas, const TRect& Rect, TColor Color, TDrawingStyle Style);

// How a control that shows a list's images hears that they changed: registered with the list, the
// link fires OnChange after each change of the list's images or size.
class TChangeLink {
public:
    TChangeLink() = default;
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;
    ~TChangeLink();
    TCustomImageList* Sender() const { return FSender; }
    TNotifyEvent OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
    DECLARE_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(Integer AWidth, Integer AHeight);
    ~TCustomImageList() override;
    // A link is registered with one list at a time; registering it here leaves its former list.
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    virtual Integer Width() const { return FWidth; }
    void SetWidth(Integer value);    // clears the list
    virtual Integer Height() const { return FHeight; }
    void SetHeight(Integer value);   // clears the list
    Integer Count() const { return GetCount(); }

    // A bitmap wider than Width gives one image per Width pixels.  Mask: white (non-zero) pixels
    // are transparent; without a mask nothing is.  Answers the index of the first image added.
    Integer Add(TBitmap* Image, TBitmap* Mask);
    // The pixels of MaskColor are transparent.
    Integer AddMasked(TBitmap* Image, TColor MaskColor);
    // The same, each image with its version at twice the size for screens of two device pixels
    // per pixel: Image2x holds the images drawn at that size in the same order, in cells of
    // 2 Width x 2 Height, its pixels of MaskColor transparent too.
    Integer AddMasked(TBitmap* Image, TBitmap* Image2x, TColor MaskColor);
    void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor);
    void Delete(Integer Index);
    void Clear();
    // Draws image Index at (X, Y) in the drawing style; nothing for an index outside the list.
    void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true) const;
    // Whether image Index has its version at twice the size.
    bool HasDoubleSize(Integer Index) const;
    // Draws that version of image Index at (X, Y), 2 Width x 2 Height pixels, as Draw draws the
    // image (the disabled look's highlight copy two pixels down and right); nothing for an index
    // outside the list or an image without one.
    void DrawDoubleSize(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true) const;
    // The image's mask at (X, Y): black where the image has pixels, white where it is
    // transparent; nothing for an index outside the list.
    void DrawMask(TCanvas& Canvas, Integer X, Integer Y, Integer Index) const;
    // The image on a bitmap of the list's size, transparent pixels in the background colour.
    void GetBitmap(Integer Index, TBitmap& Image, TColor Background = clBtnFace) const;
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor value) { FBkColor = value; }
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor value) { FBlendColor = value; }
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }
    TColorDepth ColorDepth() const { return FColorDepth; }
    void SetColorDepth(TColorDepth value) { FColorDepth = value; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    virtual Integer GetCount() const { return static_cast<Integer>(FImages.size()); }
    // Draws an image known to exist: enabled, or in the disabled look, from the image's pixels.
    virtual void DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, bool Enabled) const;

    // The Width() x Height() pixels of an image, row by row, and which of them are transparent.
    struct TImage {
        std::vector<Cardinal> Pixels;   // $00RRGGBB
        std::vector<bool> Transparent;
    };
    // The pixels of an image known to exist; the disabled look and the mask are drawn from them.
    virtual TImage ImagePixels(Integer Index) const { return FImages[Index]; }

private:
    // The cell'th image of `scale` times the list's size.
    TImage Cut(TBitmap* image, TBitmap* mask, Integer cell, bool useColor, TColor maskColor, Integer scale = 1) const;
    Integer AddCells(TBitmap* image, TBitmap* mask, bool useColor, TColor maskColor, TBitmap* image2x = nullptr);
    // Draws an image of `scale` times the list's size.
    void DrawPixels(const TImage& image, Integer scale, TCanvas& Canvas, Integer X, Integer Y, bool Enabled) const;
    void CheckIndex(Integer index) const;
    Integer FWidth = 16, FHeight = 16;
    TColor FBkColor = clNone, FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TColorDepth FColorDepth = cdDeviceDependent;
    std::vector<TImage> FImages;
    std::vector<TImage> FImages2x;   // parallel to FImages; no pixels: the image has no such version
    std::vector<TChangeLink*> FChangeLinks;
};

class TImageList : public TCustomImageList {
    DECLARE_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};
