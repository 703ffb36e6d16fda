// Logical palettes and their selection into device contexts.
#include "platform/graphics/Palettes.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0 ||
        logPalette->palPalEntry.size() < logPalette->palNumEntries)
        return nullptr;
    // The size check above keeps this range inside the vector; entries beyond palNumEntries are
    // left out of the palette.
    const auto first = logPalette->palPalEntry.begin();
    return new TLogicalPalette({first, first + logPalette->palNumEntries});
}

Cardinal GetPaletteEntries(HPALETTE palette, Cardinal start, Cardinal count, PALETTEENTRY* entries)
{
    if (!palette) return 0;
    const auto& all = palette->Entries();
    if (!entries) return static_cast<Cardinal>(all.size());
    if (start >= all.size()) return 0;
    // Since start is below the size here, the subtraction cannot wrap: 16 entries, start 10 and
    // count 20 give 6.
    const Cardinal n = std::min<Cardinal>(count, static_cast<Cardinal>(all.size()) - start);
    std::copy_n(all.begin() + start, n, entries);
    return n;
}

bool DeleteObject(HPALETTE palette)
{
    if (!palette) return false;
    // The handle is the object's own pointer, so every copy of it is invalid from here on.
    delete palette;
    return true;
}

HPALETTE SelectPalette(TCanvas* dc, HPALETTE palette, bool)
{
    // The background flag has no effect.
    return dc ? dc->SelectPalette(palette) : nullptr;
}

Cardinal RealizePalette(TCanvas*) { return 0; }
