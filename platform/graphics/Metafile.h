#pragma once
// Enhanced metafiles: TMetafileCanvas records canvas operations (with the mapping, clipping and
// drawing tools in force) as EMF records; TMetafile holds the EMF image, saves and loads it as a
// ".emf" file and replays it on any canvas, scaled into the destination rectangle.  Windows
// metafiles (".wmf", placeable or plain) are read by playing their records on a metafile canvas.
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/Bitmaps.h"

class TMetafile : public TGraphic {
    DECLARE_CLASS(TMetafile, TGraphic)
public:
    TMetafile();
    void Assign(TPersistent* source) override;
    bool Empty() const override { return FData.empty(); }
    // The picture's size in pixels of the reference device (96 per inch).
    Integer Width() const override { return FWidth; }
    Integer Height() const override { return FHeight; }
    void SetSize(Integer width, Integer height) override;
    // The size in hundredths of a millimetre.
    Integer MMWidth() const;
    Integer MMHeight() const;
    bool Enhanced() const { return true; }
    void Clear();

    // The EMF image; SetData checks it (EInvalidGraphic "Metafile is not valid").
    const std::string& Data() const { return FData; }
    void SetData(const std::string& bytes);

    // An enhanced metafile, or a Windows metafile (placeable or plain) taken into enhanced records.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    void DrawOn(TCanvas& canvas, const TRect& dest) override;

private:
    friend class TMetafileCanvas;
    void ReadWindowsMetafile(const std::string& bytes);   // Metafile_wmf.cpp
    std::string FData;
    Integer FWidth = 0, FHeight = 0;
    TPoint FOrigin;   // the picture's top-left corner in the recording's device units
};

// A Windows metafile begins with the placeable key or with a metafile header (its first bytes suffice).
bool IsWindowsMetafile(std::string_view head);

class TMetafileCanvas : public TCanvas {
public:
    // The reference device gives the resolution (the screen's when none is given).
    explicit TMetafileCanvas(TMetafile& metafile, HDC referenceDevice = nullptr);
    ~TMetafileCanvas() override;   // closes the recording into the metafile

    // The canvas's clip is recorded as it is taken, with the states saved and restored.  A
    // picture played into the recording records its clip as its records give it instead, the
    // canvas's clip left as it was: rectangles in logical units (RGN_AND or RGN_DIFF), mapped
    // when the recording plays, and regions as the rectangles the picture gives, which may
    // overlap, in device units, by a mode the platform has (else nothing is recorded and false
    // answered).  A clip cut by thousands of rectangles, or taken by a region of thousands of
    // strips crossing each other, costs what its records do, never what its pieces would.
    void RecordClipRect(const TRect& r, int mode);
    bool RecordClipRegion(std::span<const TRect> pieces, int mode);
    // The bitmaps the recording knows its patterns by, each of which it keeps an allocation of
    // while it knows it.
    size_t PatternBitmapsKnown() const;

protected:
    void ClipTaken(const TRegion* region, int mode) override;
    void StateSaved() override;
    void StatesRestored(int back) override;

private:
    friend class TMetafile;
    // The picture's frame in device units, instead of the bounds of what was drawn.
    void SetFrame(const TRect& frame);
    class TRecorder;
    std::unique_ptr<TRecorder> FRecorder;
    TMetafile& FMetafile;
};
