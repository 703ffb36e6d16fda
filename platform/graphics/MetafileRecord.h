#pragma once
// What the players of enhanced and Windows metafiles share: a record read field by field, a field
// given only when the record holds it, so that no record, whatever its type promises, is read past
// its end; and the states a picture saves on the canvas it plays on.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/graphics/Bitmaps.h"
#include "platform/graphics/Canvas.h"

class TMetafileRecord {
public:
    // The record's bytes, exactly as many as its size says (the file holds them).
    explicit TMetafileRecord(std::string_view bytes) : FBytes(bytes) {}
    size_t Size() const { return FBytes.size(); }
    const char* Data() const { return FBytes.data(); }

    // Whether the record holds `count` bytes from `offset` on.
    bool Holds(size_t offset, size_t count) const { return offset <= FBytes.size() && count <= FBytes.size() - offset; }
    // Whether the `count` bytes from `at` on (a place found inside the record) lie inside it.
    bool Holds(const char* at, size_t count) const
    {
        return at && at >= FBytes.data() && Holds(size_t(at - FBytes.data()), count);
    }

    // The value at `offset`, when the record holds it.
    template <class T> std::optional<T> Field(size_t offset) const
    {
        if (!Holds(offset, sizeof(T))) return std::nullopt;
        T value;
        std::memcpy(&value, FBytes.data() + offset, sizeof value);
        return value;
    }

    // The record as the structure of its type, when it holds the structure's first `fixed` bytes
    // (the part every record of the type has); the rest reads as zeros where the record ends.
    template <class T> std::optional<T> Fixed(size_t fixed = sizeof(T)) const
    {
        if (fixed > sizeof(T) || !Holds(size_t{0}, fixed)) return std::nullopt;
        T value;
        std::memset(&value, 0, sizeof value);
        std::memcpy(&value, FBytes.data(), std::min(sizeof value, FBytes.size()));
        return value;
    }

    // `count` bytes from `offset` on, when the record holds them; none otherwise.
    std::optional<std::string_view> Bytes(size_t offset, size_t count) const
    {
        if (!Holds(offset, count)) return std::nullopt;
        return FBytes.substr(offset, count);
    }

private:
    std::string_view FBytes;
};

// A pattern brush's bitmap read from a picture: a monochrome brush's bits (`bits`) paint in the
// text and background colours, its 0 bits black and its 1 bits white whatever its colour table;
// a DIB pattern's pixels keep the colours of its table, a monochrome one's too.
inline void TakeAsPattern(TBitmap& bmp, bool bits)
{
    if (!bmp.Monochrome()) return;
    if (bits) bmp.SetPalette({0x000000, 0xFFFFFF});
    else bmp.SetPixelFormat(TPixelFormat::pf32bit);
}

// Selecting a drawing tool into the canvas a picture plays on, or restoring one of its states,
// changes nothing else of its state: the background mode and colour and the text colour stay as
// the picture's records set them, where the canvas's own calls would take them from the brush and
// the font chosen since it last drew.
inline void KeepDeviceState(TCanvas& canvas)
{
    const int mode = canvas.GetBkMode();
    const TColor background = canvas.GetBkColor(), text = canvas.GetTextColor();
    canvas.Handle();
    canvas.SetBkMode(mode);
    canvas.SetBkColor(background);
    canvas.SetTextColor(text);
}

// The states a picture saved on the canvas it plays on.  It restores only those, never one its
// caller saved before, and saves no more than MaxSaved at a time: a save past them is refused, as
// is the restore that would take it back.
class TPictureStates {
public:
    static constexpr int MaxSaved = 10000;
    explicit TPictureStates(TCanvas& canvas) : FCanvas(canvas) {}
    // Whether the canvas saved its state.
    bool Save()
    {
        if (FSaved == MaxSaved) {
            ++FRefused;
            return false;
        }
        FCanvas.SaveDC();
        ++FSaved;
        return true;
    }
    // Negative: that many states back from the latest; positive: the state of that number,
    // counted from the picture's first.  Answers how many of the canvas's states it took back.
    int Restore(int which)
    {
        const Int64 saves = Int64{FSaved} + FRefused;
        const Int64 back = which < 0 ? -Int64{which} : saves - which + 1;
        if (back < 1 || back > saves) return 0;
        // the refused saves are the latest: taking them back restores nothing of the canvas
        const int refused = static_cast<int>(std::min<Int64>(back, FRefused));
        const int restored = static_cast<int>(back) - refused;
        FRefused -= refused;
        if (restored > 0) {
            FCanvas.RestoreDC(-restored);
            KeepDeviceState(FCanvas);
            FSaved -= restored;
        }
        return restored;
    }

private:
    TCanvas& FCanvas;
    int FSaved = 0, FRefused = 0;
};
