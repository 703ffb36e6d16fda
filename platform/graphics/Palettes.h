#pragma once
// Logical palettes: colour tables made from a LOGPALETTE, read back entry by entry, selected into a
// device context and realised there.  Every device of the layer is true colour, so a palette maps
// no colours: selecting and realising one changes no drawing, and a palette-relative colour ($02 in
// the top byte) draws as its RGB value.
#include <vector>

#include "platform/rtl/Types.h"

class TCanvas;

struct PALETTEENTRY {
    Byte peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};
enum : Byte { PC_RESERVED = 0x01, PC_EXPLICIT = 0x02, PC_NOCOLLAPSE = 0x04 };

// The version a logical palette is made with ($300) and its entries, palNumEntries of them.
struct LOGPALETTE {
    Word palVersion = 0x300;
    Word palNumEntries = 0;
    std::vector<PALETTEENTRY> palPalEntry;
};

class TLogicalPalette {
public:
    explicit TLogicalPalette(std::vector<PALETTEENTRY> entries) : FEntries(std::move(entries)) {}
    const std::vector<PALETTEENTRY>& Entries() const { return FEntries; }

private:
    std::vector<PALETTEENTRY> FEntries;
};
using HPALETTE = TLogicalPalette*;

// A new palette (freed with DeleteObject); none for another version than $300, no entries, or
// fewer entries than palNumEntries says.
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
// Copies up to count entries from start on and answers how many; with no buffer, the number of
// entries of the palette.  0 for no palette or a start past its end.
Cardinal GetPaletteEntries(HPALETTE palette, Cardinal start, Cardinal count, PALETTEENTRY* entries);
bool DeleteObject(HPALETTE palette);
// Selects the palette into the device context and answers the one it held (none: the default
// palette).  A true-colour device draws the same with any palette.
HPALETTE SelectPalette(TCanvas* dc, HPALETTE palette, bool forceBackground);
// The number of entries mapped into the system palette: 0 on a true-colour device.
Cardinal RealizePalette(TCanvas* dc);
