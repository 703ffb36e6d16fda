/*
 * Checks palettes from creation to use on a bitmap's canvas. A small three-colour table feeds the
 * tests that create palettes directly, while the last test obtains its palette from a bitmap's
 * colour table. GetPaletteEntries serves as the probe throughout, since it reports both how many
 * entries a palette holds and what they are.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Palettes.h"

namespace {

LOGPALETTE ThreeColours()
{
    LOGPALETTE lp;
    lp.palNumEntries = 3;
    lp.palPalEntry = {{255, 0, 0, PC_NOCOLLAPSE}, {0, 255, 0, PC_NOCOLLAPSE}, {0, 0, 255, 0}};
    return lp;
}

}  // namespace

TEST(Palettes, APaletteIsMadeOnlyFromAWholeTableOfItsVersion)
{
    struct Case {
        const char* name;
        Word version, count;
        size_t entries;
        bool made;
    };
    const Case cases[] = {
        {"three of three", 0x300, 3, 3, true},     {"two of three", 0x300, 2, 3, true},
        {"another version", 0x200, 3, 3, false},   {"no entries", 0x300, 0, 3, false},
        {"fewer than counted", 0x300, 4, 3, false},
    };
    for (const Case& c : cases) {
        LOGPALETTE lp = ThreeColours();
        lp.palVersion = c.version;
        lp.palNumEntries = c.count;
        lp.palPalEntry.resize(c.entries);
        HPALETTE palette = CreatePalette(&lp);
        EXPECT_EQ(palette != nullptr, c.made) << c.name;
        if (palette) {
            // Asking for zero entries with no buffer returns the palette's size.
            EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), c.count) << c.name;
        }
        // A refused case passes null here, and DeleteObject must then report failure.
        EXPECT_EQ(DeleteObject(palette), c.made) << c.name;
    }
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(Palettes, EntriesAreReadFromAStartAsFarAsThePaletteGoes)
{
    const LOGPALETTE lp = ThreeColours();
    HPALETTE palette = CreatePalette(&lp);
    PALETTEENTRY read[4] = {};
    // Four entries are requested from index 1 of a palette of three, so 3 - 1 = 2 are copied and
    // read[2] keeps its zeros.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, read), 2u);
    EXPECT_EQ(read[0], lp.palPalEntry[1]);
    EXPECT_EQ(read[1], lp.palPalEntry[2]);
    EXPECT_EQ(read[2], PALETTEENTRY{});
    // Index 3 is one past the last entry, so nothing is left to read.
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, read), 0u);
    EXPECT_EQ(GetPaletteEntries(nullptr, 0, 1, read), 0u);
    DeleteObject(palette);
}

// A true-colour device keeps its palette selection with the other state of the device context
// and draws a palette-relative colour as its RGB value.
TEST(Palettes, SelectingAPaletteChangesNoDrawing)
{
    const LOGPALETTE lp = ThreeColours();
    HPALETTE palette = CreatePalette(&lp);
    TBitmap plain, selected;
    WhiteBitmap(plain, 4, 2);
    WhiteBitmap(selected, 4, 2);
    HDC dc = selected.Canvas().Handle();
    EXPECT_EQ(dc->GetDeviceCaps(PLANES) * dc->GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(SelectPalette(dc, palette, false), nullptr);
    EXPECT_EQ(RealizePalette(dc), 0u);
    const int saved = SaveDC(dc);
    // SelectPalette returns the previous selection, which proves the earlier call took effect;
    // RestoreDC must then undo this null selection.
    EXPECT_EQ(SelectPalette(dc, nullptr, true), palette);
    RestoreDC(dc, saved);
    EXPECT_EQ(dc->SelectedPalette(), palette);

    plain.Canvas().Brush().SetColor(0x00336699);
    plain.Canvas().FillRect(Rect(1, 0, 3, 2));
    // The high byte 0x02 marks the colour as palette-relative; the lower three bytes match the
    // plain colour.
    selected.Canvas().Brush().SetColor(0x02336699);
    selected.Canvas().FillRect(Rect(1, 0, 3, 2));
    // The rectangle's right and bottom edges are exclusive, so columns 1 and 2 of both rows are
    // filled.
    EXPECT_EQ(Picture(selected, 0x336699), ".XX./.XX.");
    EXPECT_EQ(Picture(selected, 0x336699), Picture(plain, 0x336699));
    // Deselect the palette before deleting it, so the device context does not keep a deleted
    // handle.
    SelectPalette(dc, nullptr, false);
    DeleteObject(palette);
}

// Bitmaps with a colour table offer it as a palette; true-colour bitmaps have none.
TEST(Palettes, ABitmapsPaletteIsItsColourTable)
{
    TBitmap indexed(2, 2, TPixelFormat::pf4bit);
    std::vector<Cardinal> table(16, 0);
    table[1] = 0x00112233;
    indexed.SetPalette(table);
    HPALETTE palette = indexed.PaletteHandle();
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[16];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 16, entries), 16u);
    // The table holds red in its third byte and blue in its lowest, so 0x00112233 reads as red
    // 0x11, green 0x22, blue 0x33.
    EXPECT_EQ(entries[1], (PALETTEENTRY{0x11, 0x22, 0x33, 0}));
    EXPECT_EQ(indexed.PaletteHandle(), palette);   // the same table, the same palette

    table[1] = 0x00445566;
    indexed.SetPalette(table);
    // Reading starts at palette index 1, but the result lands at the start of the buffer, in
    // entries[0].
    GetPaletteEntries(indexed.PaletteHandle(), 1, 1, entries);
    EXPECT_EQ(entries[0], (PALETTEENTRY{0x44, 0x55, 0x66, 0}));

    TBitmap trueColour(2, 2, TPixelFormat::pf24bit);
    EXPECT_EQ(trueColour.PaletteHandle(), nullptr);
}
