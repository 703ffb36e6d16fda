/*
 * Checks saving, loading, drawing and streaming of the picture classes: bitmap, PNG, JPEG, GIF,
 * TIFF and icon. A typical test builds a tiny picture in memory, sends it through a stream or a
 * temporary folder, and compares pixels, raw file bytes or the exact error text. Sample and Pixels
 * serve the round trips, while FileBytes, U32, PutBig and Crc32 read or forge the bytes of a file.
 * Tests keep their pictures to themselves, but file formats, resources and component classes are
 * registered for the whole process, so what one test registers can be seen by those run after it.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Codecs.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// The bytes are copied out, so the result outlives the stream that loaded the file.
std::vector<Byte> FileBytes(const String& name)
{
    TMemoryStream m;
    m.LoadFromFile(name);
    return std::vector<Byte>(m.Memory(), m.Memory() + m.Size());
}

// Reads a little-endian number; at + 3 must lie inside the vector. The top byte is cast before its
// shift because a byte promotes to a signed int, where 0x80 or more moved up 24 bits would run
// into the sign.
Cardinal U32(const std::vector<Byte>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | Cardinal(b[at + 3]) << 24; }

// A picture with every kind of pixel: colours of the default 16-colour table in blocks.
void Sample(TBitmap& bmp, Integer w, Integer h)
{
    static const TColor colors[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
                                    clGray, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite};
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(w, h);
    // Two neighbouring pixels share a colour and each row starts three colours further on. At 13 x
    // 5 the index before the remainder runs from 0 to 6 + 12 = 18, so all 16 colours occur; a
    // smaller picture such as 5 x 2 shows only the first six.
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x) bmp.Canvas().SetPixel(x, y, colors[(x / 2 + y * 3) % 16]);
}

// Lists the pixels row by row from the top with the highest byte masked off. Pictures that differ
// only in alpha therefore compare equal, which lets a 24-bit file be compared with a 32-bit
// source.
std::vector<Cardinal> Pixels(const TBitmap& bmp)
{
    TPixelBuffer px;
    bmp.GetPixels(px);
    std::vector<Cardinal> out;
    for (Integer y = 0; y < px.Height; ++y)
        for (Integer x = 0; x < px.Width; ++x) out.push_back(px.Row(y)[x] & 0xFFFFFF);
    return out;
}

namespace {
std::string HexBytes(const std::string& hex)
{
    std::string bytes;
    // Takes two digits at a time, so an odd digit at the end is dropped. A pair that does not
    // begin with a hexadecimal digit makes std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}
// The bytes, the stream rewound.
void WriteBytes(TMemoryStream& m, const std::string& bytes)
{
    m.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    m.SetPosition(0);
}
}  // namespace

TEST(BitmapFiles, HeadersOf24And32BitFiles)
{
    struct Case {
        TPixelFormat Format;
        Word Bits;
        Cardinal FileSize;
    };
    // rows are padded to four bytes: 10 pixels take 32 bytes at 24 bits, 40 at 32 bits
    TempFolder folder;
    // The headers take 54 bytes, 14 for the file and 40 for the picture. A palette follows at 8
    // bits (256 entries of 4 bytes) and at 1 bit (2 entries of 4). Ten pixels need 10 bytes at 8
    // bits, padded to 12, and 2 bytes at 1 bit, padded to 4.
    for (Case c : {Case{TPixelFormat::pf24bit, 24, 54 + 32 * 7}, Case{TPixelFormat::pf32bit, 32, 54 + 40 * 7},
                   Case{TPixelFormat::pf8bit, 8, 54 + 1024 + 12 * 7}, Case{TPixelFormat::pf1bit, 1, 54 + 8 + 4 * 7}}) {
        TBitmap bmp(10, 7, c.Format);
        const String file = folder / "a.bmp";
        bmp.SaveToFile(file);
        std::vector<Byte> b = FileBytes(file);
        // A wrong size ends the test here, since the checks below index the header without looking
        // at the length.
        ASSERT_EQ(b.size(), c.FileSize);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), c.FileSize);
        EXPECT_EQ(U32(b, 6), 0u);
        // The field at 34 holds the size of the pixel data, so the offset must also count the
        // palette: at 8 bits the file has 1162 bytes, 84 of them pixels, which leaves 1078 = 54 +
        // 1024.
        EXPECT_EQ(U32(b, 10), c.FileSize - U32(b, 34));   // pixel data offset
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), 10u);
        EXPECT_EQ(U32(b, 22), 7u);
        EXPECT_EQ(b[26] | b[27] << 8, 1);
        EXPECT_EQ(b[28] | b[29] << 8, c.Bits);
        EXPECT_EQ(U32(b, 30), 0u);   // uncompressed
    }
}

TEST(BitmapFiles, BottomRowComesFirst)
{
    TBitmap bmp(1, 2, TPixelFormat::pf24bit);
    bmp.Canvas().SetPixel(0, 0, clRed);
    bmp.Canvas().SetPixel(0, 1, clBlue);
    TempFolder folder;
    const String file = folder / "b.bmp";
    bmp.SaveToFile(file);
    std::vector<Byte> b = FileBytes(file);
    // The blue pixel of row 1 leads, stored as blue, green, red: 255, 0, 0 and one byte of
    // padding. Red from row 0 follows as 0, 0, 255 and its padding.
    EXPECT_EQ(std::vector<Byte>(b.begin() + 54, b.end()), (std::vector<Byte>{255, 0, 0, 0, 0, 0, 255, 0}));
}

// A picture saved over a file keeps the file's other name, and one that cannot be written
// leaves the file there as it was, the error naming it with the system's reason.
TEST(BitmapFiles, APictureSavedOverAFileWritesItWholeOrNotAtAll)
{
    TBitmap bmp(2, 2, TPixelFormat::pf24bit);
    TempFolder folder;
    const String file = folder / "drawing.bmp";
    WriteAllBytes(folder / "drawing.bmp", "previous");
    std::filesystem::create_hard_link(folder / "drawing.bmp", folder / "second name.bmp");
    // Saved through one name and measured through the other: the size is right only if the save
    // writes into the existing file. Putting a new file in its place would leave drawing.bmp with
    // the old text.
    bmp.SaveToFile(folder / "second name.bmp");
    EXPECT_EQ(FileBytes(file).size(), 54u + 2 * 8);   // two rows of 6 bytes padded to 8
    std::filesystem::remove(folder / "second name.bmp");
    WriteAllBytes(folder / "drawing.bmp", "previous");
    // The bitmap needs 54 + 16 = 70 bytes, so a limit of 20 stops the save partway. The limit
    // object lives to the end of the test, where only reading is left to do.
    const FileSizeLimit limit(20);
    try {
        bmp.SaveToFile(file);
        ADD_FAILURE() << "saved beyond the limit";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + file + "\". File too large");
    }
    EXPECT_EQ(ReadAllBytes(folder / "drawing.bmp"), "previous");
}

TEST(BitmapFiles, RoundTripsEveryPixelFormat)
{
    TBitmap source;
    Sample(source, 13, 5);
    TempFolder folder;
    // The reloaded picture is compared with the converted one, which holds for any format. It is
    // also compared with the source where the conversion loses nothing: the 16 table colours fit a
    // 4-bit palette exactly, but 16-bit pixels keep too few bits per channel for a colour such as
    // silver.
    for (TPixelFormat f : {TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit,
                           TPixelFormat::pf16bit}) {
        TBitmap bmp;
        bmp.Assign(source);
        bmp.SetPixelFormat(f);
        const String file = folder / "c.bmp";
        bmp.SaveToFile(file);
        TBitmap back;
        back.LoadFromFile(file);
        EXPECT_EQ(back.PixelFormat(), f);
        EXPECT_EQ(Pixels(back), Pixels(bmp)) << static_cast<int>(f);
        if (f != TPixelFormat::pf16bit) {
            EXPECT_EQ(Pixels(back), Pixels(source)) << static_cast<int>(f);
        }
    }
}

TEST(BitmapFiles, DamagedFilesAreRefused)
{
    TBitmap bmp(4, 4, TPixelFormat::pf24bit);
    TMemoryStream m;
    bmp.SaveToStream(m);
    // The cuts fall after the two signature letters, inside the picture header that covers bytes
    // 14 to 53, and one byte before the end of the pixels. The whole file has 54 + 4 * 12 = 102
    // bytes, so the last cut keeps 101.
    for (Int64 cut : {Int64(2), Int64(30), m.Size() - 1}) {
        TMemoryStream part;
        part.WriteBuffer(m.Memory(), static_cast<Integer>(cut));
        part.SetPosition(0);
        TBitmap back;
        try {
            back.LoadFromStream(part);
            ADD_FAILURE() << "a file cut after " << cut << " bytes was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), String("Image de bitmap non valide")) << cut;   // the runtime's text
        }
    }
}

TEST(BitmapFiles, PicturesInsideLongerStreamsAreReadToTheirEnd)
{
    TBitmap bmp(3, 2, TPixelFormat::pf24bit);
    TPngImage png;
    png.Assign(&bmp);
    TMemoryStream m;
    bmp.SaveToStream(m);
    png.SaveToStream(m);
    m.WriteBuffer("tail", 4);
    // The stream is rewound once only. Each reader has to stop exactly behind its own picture, or
    // the next one starts at the wrong byte: one byte too many taken by the bitmap would spoil the
    // PNG signature, and one taken by the PNG would spoil the tail.
    m.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(m);
    TPngImage p;
    p.LoadFromStream(m);
    char tail[4];
    m.ReadBuffer(tail, 4);
    EXPECT_EQ(std::string(tail, 4), "tail");
    EXPECT_EQ(p.Width(), 3);
}

TEST(BitmapScanLine, RowsInThePixelFormatsLayout)
{
    TBitmap bmp(3, 2, TPixelFormat::pf24bit);
    // The pointer leads into the bitmap's own row, counted from the top, so bytes written through
    // it show up in Canvas().Pixel without a further call.
    Byte* row = bmp.ScanLine(1);
    row[0] = 0x10;   // blue
    row[1] = 0x20;   // green
    row[2] = 0x30;   // red
    // A TColor keeps blue in its high byte and red in its low one, so the row bytes 10, 20, 30
    // read as 0x102030. Pixel 2 starts at byte 2 * 3 = 6, which puts its blue at 6 and its red at
    // 8.
    EXPECT_EQ(bmp.Canvas().Pixel(0, 1), 0x102030);
    bmp.Canvas().SetPixel(2, 1, 0x0A0B0C);
    EXPECT_EQ(bmp.ScanLine(1)[6], 0x0A);
    EXPECT_EQ(bmp.ScanLine(1)[8], 0x0C);
    TBitmap mono(9, 1, TPixelFormat::pf1bit);
    mono.Canvas().Brush().SetColor(clBlack);
    mono.Canvas().FillRect(Rect(0, 0, 9, 1));
    mono.Canvas().SetPixel(1, 0, clWhite);
    mono.Canvas().SetPixel(8, 0, clWhite);
    // The leftmost pixel is the highest bit and white is a set bit. Pixel 1 gives 0x40 in the
    // first byte, and pixel 8 opens the second byte with 0x80.
    EXPECT_EQ(mono.ScanLine(0)[0], 0x40);
    EXPECT_EQ(mono.ScanLine(0)[1], 0x80);
}

TEST(BitmapScanLine, EachPixelFormatHasItsBitCount)
{
    const std::pair<TPixelFormat, int> cases[] = {
        {TPixelFormat::pf1bit, 1},   {TPixelFormat::pf4bit, 4},   {TPixelFormat::pf8bit, 8},
        {TPixelFormat::pf15bit, 16}, {TPixelFormat::pf16bit, 16}, {TPixelFormat::pf24bit, 24},
        {TPixelFormat::pf32bit, 32}, {TPixelFormat::pfDevice, 32},
    };
    for (const auto& [format, bits] : cases) {
        TBitmap bmp(32, 1, format);
        EXPECT_EQ(bmp.BitsPerPixel(), bits) << static_cast<int>(format);
        // 32 pixels take 32 * bits / 8 = 4 * bits bytes, a multiple of four at every depth, so
        // padding cannot hide a wrong bit count. One bit gives 4 bytes, 24 bits give 96.
        EXPECT_EQ(bmp.RowBytes(), 4 * bits) << static_cast<int>(format);   // 32 pixels a row
    }
}

TEST(BitmapTransparency, TransparentColourLeavesTheDestination)
{
    TBitmap dest;
    WhiteBitmap(dest, 3, 1);
    TBitmap sprite(3, 1);
    sprite.Canvas().SetPixel(0, 0, clFuchsia);
    sprite.Canvas().SetPixel(1, 0, clNavy);
    sprite.Canvas().SetPixel(2, 0, clFuchsia);   // bottom-left pixel sets the colour in automatic mode
    // No colour is named, so it comes from the bottom-left pixel; in a picture of one row that is
    // (0, 0), fuchsia. Both fuchsia pixels then leave the white below them alone and only the navy
    // one is drawn.
    sprite.SetTransparent(true);
    EXPECT_EQ(sprite.TransparentColor(), clFuchsia);
    dest.Canvas().Draw(0, 0, sprite);
    EXPECT_EQ(Picture(dest, clWhite), "X.X");
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clNavy);
}

TEST(BitmapAlpha, FormatsMultiplyAndDraw)
{
    TBitmap bmp(2, 1);
    EXPECT_FALSE(bmp.SupportsPartialTransparency());
    TPixelBuffer px;
    // The buffer refers to the bitmap's own pixels: values written through px change what the
    // bitmap answers about its transparency, with nothing to hand back.
    bmp.GetPixels(px);
    px.Row(0)[0] = 0x80FF0000;   // half red, straight alpha
    px.Row(0)[1] = 0x00000000;
    EXPECT_TRUE(bmp.SupportsPartialTransparency());
    bmp.SetAlphaFormat(TAlphaFormat::afDefined);
    TBitmap dest;
    WhiteBitmap(dest, 2, 1);
    dest.Canvas().Draw(0, 0, bmp);
    // Alpha 0x80 lets 127 of 255 parts of the white through. Red stays at 255 while green and blue
    // become 127, which as a TColor is 0x7F7FFF.
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), 0x7F7FFF);
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clWhite);
    bmp.SetAlphaFormat(TAlphaFormat::afPremultiplied);
    bmp.GetPixels(px);
    // Changing the format multiplies the stored colour by its alpha: red 255 * 128 / 255 = 128, or
    // 0x80. The drawn result below must stay the same, since a premultiplied colour must not be
    // multiplied a second time when blended.
    EXPECT_EQ(px.Row(0)[0], 0x80800000u);
    WhiteBitmap(dest, 2, 1);
    dest.Canvas().Draw(0, 0, bmp);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), 0x7F7FFF);
}

TEST(PngFiles, RoundTripIsExact)
{
    TBitmap source;
    Sample(source, 17, 9);
    TPngImage png;
    png.Assign(&source);
    TempFolder folder;
    const String file = folder / "a.png";
    png.SaveToFile(file);
    TPicture pic;
    pic.LoadFromFile(file);
    ASSERT_TRUE(dynamic_cast<TPngImage*>(pic.Graphic()));
    TBitmap back;
    back.Assign(pic.Graphic());
    EXPECT_EQ(Pixels(back), Pixels(source));
    std::vector<Byte> b = FileBytes(file);
    // The first byte of a PNG file is not a letter; the name follows it in bytes 1 to 3.
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
}

TEST(PngFiles, AlphaIsKeptAndBlended)
{
    TPngImage png;
    png.Image().SetSize(3, 1);
    TPixelBuffer px;
    png.Image().GetPixels(px);
    px.Row(0)[0] = 0x00FF0000;   // transparent red
    px.Row(0)[1] = 0x800000FF;   // half blue
    px.Row(0)[2] = 0xFF00FF00;   // opaque green
    png.SetHasAlpha(true);
    TMemoryStream m;
    png.SaveToStream(m);
    m.SetPosition(0);
    TPngImage back;
    back.LoadFromStream(m);
    EXPECT_TRUE(back.HasAlpha());
    TPixelBuffer bp;
    back.Image().GetPixels(bp);
    // Whole 32-bit values are compared, not the masked ones of Pixels, so the red hidden under an
    // alpha of 0 must survive the file as well.
    EXPECT_EQ(std::vector<Cardinal>(bp.Bits, bp.Bits + 3), std::vector<Cardinal>(px.Bits, px.Bits + 3));
    TBitmap dest;
    WhiteBitmap(dest, 3, 1);
    dest.Canvas().Draw(0, 0, back);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), clWhite);
    // Blue stays at 255 while 127 parts of the white remain in red and green. In a TColor blue is
    // the high byte, hence 0xFF7F7F.
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), 0xFF7F7F);
    EXPECT_EQ(dest.Canvas().Pixel(2, 0), clLime);
}

TEST(JpegFiles, RoundTripIsCloseAndQualityChangesTheSize)
{
    TBitmap source;
    WhiteBitmap(source, 32, 32);
    source.Canvas().Brush().SetColor(0x4080C0);
    source.Canvas().FillRect(Rect(0, 0, 16, 32));
    std::vector<Int64> sizes;
    for (Integer quality : {1, 100}) {
        TJPEGImage jpg;
        jpg.Assign(&source);
        jpg.SetCompressionQuality(quality);
        TMemoryStream m;
        jpg.SaveToStream(m);
        sizes.push_back(m.Size());
        m.SetPosition(0);
        TJPEGImage back;
        back.LoadFromStream(m);
        ASSERT_EQ(back.Width(), 32);
        if (quality == 100) {
            TBitmap b;
            b.Assign(&back);
            // One point lies in the coloured half and one in the white half, both 12 pixels from
            // the edge at x = 16, where flat areas carry no ringing from the edge.
            for (TPoint p : {Point(4, 4), Point(28, 28)}) {
                // Both colours pass through the same conversion, so a given shift picks the same
                // channel in each. The differences are taken as int, because unsigned ones would
                // wrap when the decoded value is the larger.
                Cardinal want = raster::ToPixel(source.Canvas().Pixel(p.X, p.Y)), got = raster::ToPixel(b.Canvas().Pixel(p.X, p.Y));
                for (int shift : {0, 8, 16}) EXPECT_NEAR(int((want >> shift) & 0xFF), int((got >> shift) & 0xFF), 3);
            }
        }
    }
    // The sizes stand in the order of the qualities tried, so the first belongs to quality 1 and
    // the second to quality 100.
    EXPECT_LT(sizes[0], sizes[1]);
    TJPEGImage jpg;
    jpg.SetCompressionQuality(0);
    // A quality outside 1 to 100 is moved to the nearer end instead of being refused: 0 becomes 1
    // and 101 becomes 100.
    EXPECT_EQ(jpg.CompressionQuality(), 1);
    jpg.SetCompressionQuality(101);
    EXPECT_EQ(jpg.CompressionQuality(), 100);
}

TEST(GifFiles, FirstFrameWithItsTransparentColour)
{
    // a 3 x 1 picture written with the library: red, transparent, blue
    TempFolder folder;
    const String file = folder / "a.gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.ToUtf8().c_str(), false, &error);
    ASSERT_TRUE(gif);
    // A GIF colour table has a power of two as its size, so three colours need four entries. Entry
    // 1 is black: a reader that ignored transparency would draw black where the test expects the
    // white underneath.
    GifColorType colors[4] = {{255, 0, 0}, {0, 0, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifPutScreenDesc(gif, 3, 1, 2, 0, map);
    // The last field is the index of the transparent colour. The extension applies to the image
    // that comes after it, so it has to be written before the image descriptor.
    GraphicsControlBlock gcb{0, false, 0, 1};
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    EGifPutImageDesc(gif, 0, 0, 3, 1, false, nullptr);
    GifPixelType line[3] = {0, 1, 2};
    EGifPutLine(gif, line, 3);
    EGifCloseFile(gif, &error);
    // The library copied the table when it was given to the screen descriptor, so the one made
    // here still belongs to the test and is freed by it.
    GifFreeMapObject(map);

    TPicture pic;
    pic.LoadFromFile(file);
    auto* g = dynamic_cast<TGIFImage*>(pic.Graphic());
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->HasAlpha());
    TBitmap dest;
    WhiteBitmap(dest, 3, 1);
    dest.Canvas().Draw(0, 0, *g);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clWhite);
    EXPECT_EQ(dest.Canvas().Pixel(2, 0), clBlue);
}

TEST(TiffFiles, ReadThroughTheImageReadersAndWrittenBack)
{
    // A 2 x 1 uncompressed RGB file, little-endian, written out by hand: red, blue.
    const std::string file = HexBytes(
        "49492a0008000000090000010300010000000200000001010300010000000100000002010300030000007a0000000301"
        "0300010000000100000006010300010000000200000011010400010000008000000015010300010000000300000016010300"
        "010000000100000017010400010000000600000000000000080008000800ff00000000ff");
    TMemoryStream m;
    WriteBytes(m, file);
    TPicture pic;
    pic.LoadFromStream(m);
    ASSERT_TRUE(dynamic_cast<TTIFFImage*>(pic.Graphic()));
    EXPECT_EQ(pic.Width(), 2);
    EXPECT_EQ(pic.Height(), 1);
    TMemoryStream again;
    pic.SaveToStream(again);
    again.SetPosition(0);
    TPicture back;
    back.LoadFromStream(again);
    // The picture as read and the one written and read again go through the same checks, so an
    // error in writing shows apart from one in reading.
    for (TPicture* p : {&pic, &back}) {
        ASSERT_TRUE(dynamic_cast<TTIFFImage*>(p->Graphic()));
        TBitmap dest;
        WhiteBitmap(dest, 2, 1);
        dest.Canvas().Draw(0, 0, *p->Graphic());
        EXPECT_EQ(dest.Canvas().Pixel(0, 0), clRed);
        EXPECT_EQ(dest.Canvas().Pixel(1, 0), clBlue);
    }
    // Big-endian files are TIFF too; damaged ones are refused.
    TMemoryStream bigEndian;
    // The length is given because the header contains zero bytes, which would otherwise end the
    // string after "MM". These eight bytes are a header alone: the signature is enough to choose
    // the class, but nothing follows for the loader to read.
    WriteBytes(bigEndian, std::string("MM\0*\0\0\0\x08", 8));
    EXPECT_EQ(TPicture::GraphicClassOfStream(bigEndian), TTIFFImage::StaticClass());
    TTIFFImage damaged;
    EXPECT_THROW(damaged.LoadFromStream(bigEndian), EInvalidGraphic);
}

TEST(GifFiles, InterlacedRowsComeInFourPasses)
{
    // a 1 x 8 picture whose row y has colour y % 2, its rows stored in the order 0, 4, 2, 6, 1, 3, 5, 7
    TempFolder folder;
    const String file = folder / "i.gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.ToUtf8().c_str(), false, &error);
    ASSERT_TRUE(gif);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, 1, 8, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, 1, 8, true, nullptr);
    // The library stores rows in the order they are handed over, so the caller does the
    // interlacing. A reader that took them as they come would show four red rows and then four
    // blue ones, instead of red and blue in turn.
    for (int y : {0, 4, 2, 6, 1, 3, 5, 7}) {
        GifPixelType pixel = static_cast<GifPixelType>(y % 2);
        EGifPutLine(gif, &pixel, 1);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    TPicture pic;
    pic.LoadFromFile(file);
    TBitmap dest;
    WhiteBitmap(dest, 1, 8);
    dest.Canvas().Draw(0, 0, *pic.Graphic());
    for (Integer y = 0; y < 8; ++y) EXPECT_EQ(dest.Canvas().Pixel(0, y), y % 2 ? clBlue : clRed) << y;
}

// A GIF frame of colour 1 (blue) at the screen's top-left on a screen of background colour 0 (red).
String GifOnAScreen(TempFolder& folder, int screenWidth, int screenHeight, int frameWidth, int frameHeight)
{
    // Every call writes over the same file, so a caller must have loaded one picture before asking
    // for the next.
    const String file = folder / "screen.gif";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.ToUtf8().c_str(), false, &error);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, frameWidth, frameHeight, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(frameWidth), 1);
    for (int y = 0; y < frameHeight; ++y) EGifPutLine(gif, line.data(), frameWidth);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return file;
}

// Background beyond the frame costs a GIF nothing: a screen over a million pixels needs a frame of at
// least a sixteenth of it, so that fifty bytes cannot make the reader fill 27 MB; smaller screens,
// and larger ones with a frame to match, load with their background as before.
TEST(GifFiles, AScreenFarLargerThanItsFrameIsRefused)
{
    struct Case {
        int ScreenWidth, ScreenHeight, FrameWidth, FrameHeight;
        bool Loads;
    };
    // The cases sit on both sides of the limits. A screen of 1024 x 1024 = 1,048,576 pixels still
    // loads with a single pixel of frame. For 2000 x 1500 a sixteenth is 187,500: 500 x 375 meets
    // it exactly, while 500 x 370 = 185,000 falls short. For 1025 x 1024 it is 65,600, exactly
    // 1025 x 64.
    const Case cases[] = {{26442, 254, 4, 3, false}, {4000, 2000, 1, 1, false}, {2000, 1500, 500, 370, false},
                          {1024, 1024, 1, 1, true},  {2000, 1500, 500, 375, true}, {1025, 1024, 1025, 64, true}};
    TempFolder folder;
    for (const Case& c : cases) {
        const String file = GifOnAScreen(folder, c.ScreenWidth, c.ScreenHeight, c.FrameWidth, c.FrameHeight);
        TGIFImage gif;
        const std::string name = std::to_string(c.ScreenWidth) + " x " + std::to_string(c.ScreenHeight) + " with " +
                                 std::to_string(c.FrameWidth) + " x " + std::to_string(c.FrameHeight);
        if (!c.Loads) {
            EXPECT_THROW(gif.LoadFromFile(file), EInvalidGraphic) << name;
            continue;
        }
        gif.LoadFromFile(file);
        EXPECT_EQ(gif.Width(), c.ScreenWidth) << name;
        EXPECT_EQ(gif.Height(), c.ScreenHeight) << name;
        TBitmap dest;
        WhiteBitmap(dest, 2, 1);
        dest.Canvas().Draw(0, 0, gif);
        EXPECT_EQ(dest.Canvas().Pixel(0, 0), clBlue) << name;
        TBitmap corner;
        WhiteBitmap(corner, 1, 1);
        // Shifts the picture left and up so that its last pixel lands on the single pixel of the
        // bitmap: a screen 1024 wide is drawn at -1023. That corner lies outside a frame smaller
        // than the screen and has to show the background.
        corner.Canvas().Draw(1 - c.ScreenWidth, 1 - c.ScreenHeight, gif);
        const bool covered = c.FrameWidth == c.ScreenWidth && c.FrameHeight == c.ScreenHeight;
        EXPECT_EQ(corner.Canvas().Pixel(0, 0), covered ? clBlue : clRed) << name;
    }
}

// PNG chunks end with the CRC-32 of their type and data.
Cardinal Crc32(const Byte* data, size_t size)
{
    Cardinal crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Works bit by bit from the low end: when the lowest bit is set, the value is shifted and
        // the reversed polynomial is mixed in, otherwise it is only shifted. The start with all
        // bits set and the final inversion belong to the standard checksum; no data at all gives
        // 0.
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void PutBig(std::vector<Byte>& b, size_t at, Cardinal v, int bytes)
{
    // Writes the highest byte first, over bytes that must already exist. 38294 is 0x9596, so four
    // bytes become 0, 0, 0x95, 0x96 and two become 0x95, 0x96.
    for (int i = 0; i < bytes; ++i) b[at + i] = Byte(v >> (8 * (bytes - 1 - i)));
}

// A picture file declaring 38 294 x 37 780 pixels (5.8 GB of pixels) in a few hundred bytes is
// refused before decoding with the reader's error; the picture loaded before stays.
TEST(PictureFiles, PicturesLargerThanAScreenAreRefusedBeforeDecoding)
{
    TBitmap small;
    WhiteBitmap(small, 8, 8);
    // Gives a real, loadable file of an 8 x 8 picture in the format of the graphic passed in. Only
    // its dimensions are forged afterwards, so nothing else in it gives a reader cause to refuse
    // it.
    auto saved = [&](TGraphic& g) {
        g.Assign(&small);
        TMemoryStream m;
        g.SaveToStream(m);
        return std::vector<Byte>(m.Memory(), m.Memory() + m.Size());
    };
    TBitmap bmp;
    TPngImage png;
    TJPEGImage jpg;
    TGIFImage gif;
    std::vector<Byte> bmpFile = saved(bmp), pngFile = saved(png), jpgFile = saved(jpg);
    // Bitmap numbers are little-endian, so the low byte comes first: 0x96, 0x95 is 0x9596 = 38294.
    // The two upper bytes of each field are already zero, as the picture was 8 x 8.
    bmpFile[18] = 0x96, bmpFile[19] = 0x95, bmpFile[22] = 0x94, bmpFile[23] = 0x93;   // 38294 x 37780 at 18, 22
    PutBig(pngFile, 16, 38294, 4);                                                     // IHDR width, height
    PutBig(pngFile, 20, 37780, 4);
    // The checksum must be made after both sizes are in place. It covers 17 bytes from offset 12,
    // the 4 of the chunk type and 13 of data, and is stored right behind them at 29. With the old
    // value the file would be refused for its checksum, and the size would go untested.
    PutBig(pngFile, 29, Crc32(pngFile.data() + 12, 17), 4);
    // Looks for the frame marker behind the two opening bytes. After the marker come two bytes of
    // length and one of precision, so the height is at i + 5 and the width at i + 7. The bound
    // keeps the last byte written, i + 8, inside the file.
    for (size_t i = 2; i + 9 < jpgFile.size(); ++i)
        if (jpgFile[i] == 0xFF && jpgFile[i + 1] == 0xC0) {                             // start of frame
            PutBig(jpgFile, i + 5, 37780, 2);
            PutBig(jpgFile, i + 7, 38294, 2);
            break;
        }
    // a 1 x 1 GIF on a screen of 65535 x 65535
    const std::vector<Byte> gifFile = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0,
                                       0, 0, 0, 0xFF, 0xFF, 0xFF, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                       2, 2, 0x44, 0x01, 0, ';'};
    struct Case {
        TGraphic* Reader;
        std::vector<Byte> File;
        const char* Message;
    };
    const Case cases[] = {{&bmp, bmpFile, "Image de bitmap non valide"},
                          {&png, pngFile, "The PNG image is not valid"},
                          {&jpg, jpgFile, "The JPEG image is not valid"},
                          {&gif, gifFile, "The GIF image is not valid"},
                          {&gif, {}, "The GIF image is not valid"}};
    for (const Case& c : cases) {
        // The reader holds the 8 x 8 picture before each attempt. The width checked after the
        // failure is still 8 only if the refused file changed nothing.
        c.Reader->Assign(&small);
        TMemoryStream m;
        // The empty case writes nothing, since an empty vector may have no data pointer; the
        // reader then meets a stream of no bytes.
        if (!c.File.empty()) m.WriteBuffer(c.File.data(), static_cast<Integer>(c.File.size()));
        m.SetPosition(0);
        try {
            c.Reader->LoadFromStream(m);
            ADD_FAILURE() << c.Message << ": the file was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), String(c.Message));
        }
        EXPECT_EQ(c.Reader->Width(), 8) << c.Message;
    }
}

TEST(IconFiles, RoundTripKeepsAlpha)
{
    TIcon icon;
    icon.SetSize(3, 2);
    TPixelBuffer px;
    icon.Image().GetPixels(px);
    px.Row(0)[0] = 0xFFFF0000;   // opaque red (alpha, red, green, blue)
    px.Row(0)[1] = 0x00000000;
    px.Row(1)[2] = 0xFF0000FF;   // opaque blue
    TempFolder folder;
    const String file = folder / "a.ico";
    icon.SaveToFile(file);
    TPicture pic;
    pic.LoadFromFile(file);
    auto* back = dynamic_cast<TIcon*>(pic.Graphic());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    TBitmap dest;
    WhiteBitmap(dest, 3, 2);
    // The two opaque pixels sit in opposite corners, so rows stored upside down or pixels mirrored
    // would show, while the transparent one must leave white.
    dest.Canvas().Draw(0, 0, *back);
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(dest.Canvas().Pixel(1, 0), clWhite);
    EXPECT_EQ(dest.Canvas().Pixel(2, 1), clBlue);
}

TEST(PictureData, ClassNameThenTheGraphicsData)
{
    TPicture pic;
    pic.Bitmap().SetSize(2, 2);
    pic.Bitmap().Canvas().SetPixel(1, 1, clRed);
    TMemoryStream m;
    pic.WriteData(m);
    const Byte* b = m.Memory();
    // One byte holds the length of the class name, 7, and the name follows, 8 bytes in all. The
    // escape \x07 ends by itself because T is no hexadecimal digit.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 8), "\x07TBitmap");
    const Cardinal size = b[8] | b[9] << 8 | b[10] << 16 | Cardinal(b[11]) << 24;
    // Before the graphic's data stand the 8 bytes of the name and the 4 of the size, so the size
    // plus 12 is the whole stream.
    EXPECT_EQ(size + 12, m.Size());
    m.SetPosition(0);
    TPicture back;
    back.ReadData(m);
    ASSERT_TRUE(dynamic_cast<TBitmap*>(back.Graphic()));
    EXPECT_EQ(back.Bitmap().Canvas().Pixel(1, 1), clRed);
}

TEST(PictureFiles, UnknownExtensionIsRefused)
{
    TPicture pic;
    try {
        pic.LoadFromFile("/tmp/picture.xyz");
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
    }
    // The filter opens with all extensions joined and then has an entry for each extension, so a
    // class with two extensions, such as JPEG, appears twice under one description.
    EXPECT_EQ(TPicture::GraphicFilter(TCodecGraphic::StaticClass()),
              "All (*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff|"
              "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
              "GIF Image (*.gif)|*.gif|TIFF Image (*.tif)|*.tif|TIFF Image (*.tiff)|*.tiff");
}

TEST(PictureStreams, TheDataSignaturePicksTheGraphicClass)
{
    // Each picture saved to a stream comes back as its own class, read from the stream's position.
    TBitmap bmp(3, 2, TPixelFormat::pf24bit);
    bmp.Canvas().SetPixel(2, 1, clRed);
    TPngImage png;
    png.Image().Assign(bmp);
    TJPEGImage jpeg;
    jpeg.Image().Assign(bmp);
    struct Case {
        TGraphic* Graphic;
        TClass Expected;
    } cases[] = {{&bmp, TBitmap::StaticClass()}, {&png, TPngImage::StaticClass()}, {&jpeg, TJPEGImage::StaticClass()}};
    for (const Case& c : cases) {
        TMemoryStream m;
        // Two foreign bytes stand before the picture, so a reader that went back to the start of
        // the stream would find no signature.
        m.WriteBuffer("xy", 2);
        c.Graphic->SaveToStream(m);
        m.SetPosition(2);
        TPicture pic;
        pic.LoadFromStream(m);
        ASSERT_TRUE(pic.Graphic()) << c.Expected->ClassName();
        EXPECT_EQ(pic.Graphic()->ClassType(), c.Expected);
        EXPECT_EQ(pic.Width(), 3);
        TMemoryStream again;
        pic.SaveToStream(again);
        again.SetPosition(0);
        EXPECT_EQ(TPicture::GraphicClassOfStream(again), c.Expected);
        // Looking for the class reads the signature but puts the position back, so the same stream
        // can be loaded straight afterwards.
        EXPECT_EQ(again.Position(), 0);
    }
}

TEST(PictureStreams, UnknownDataIsRefusedAndRegisteredTestsClaimTheirData)
{
    TStringStream text("<svg/>");
    TPicture pic;
    // The failed load must leave the text where it began: the checks that follow use the same
    // stream without rewinding it.
    EXPECT_THROW(pic.LoadFromStream(text), EInvalidGraphic);
    EXPECT_EQ(TPicture::GraphicClassOfStream(text), nullptr);
    // A format registered with a test of its own is asked after the built-in ones.
    TPicture::RegisterFileFormat("pngtext", "Text pictures", TPngImage::StaticClass(),
                                 [](TStream& s) { char c = 0; return s.Read(&c, 1) == 1 && c == '<'; });
    EXPECT_EQ(TPicture::GraphicClassOfStream(text), TPngImage::StaticClass());
    // The registered test has read one byte, and the caller of the tests restores the position
    // after it.
    EXPECT_EQ(text.Position(), 0);
    EXPECT_EQ(TPicture::FileFormatDescription("PNGTEXT"), "Text pictures");
    // Registering the same extension again replaces the earlier entry along with its test. With no
    // test given, nothing claims the text any more.
    TPicture::RegisterFileFormat("pngtext", "", TBitmap::StaticClass());
    EXPECT_EQ(TPicture::GraphicClassOfStream(text), nullptr);
}

}  // namespace

TEST(PictureStreams, ResourcesByNameAndNumber)
{
    TBitmap bmp;
    Sample(bmp, 5, 2);
    TPngImage png;
    png.Image().Assign(bmp);
    TMemoryStream m;
    png.SaveToStream(m);
    const std::span<const Byte> bytes(m.Memory(), static_cast<size_t>(m.Size()));
    RegisterResource("DAMPICTURE", RT_RCDATA, bytes);
    // A numbered resource is registered under the name made from its number, which is how a load
    // by ID 7 finds it; 8 is never registered, so that load fails below.
    RegisterResource(ResourceIDName(7), RT_RCDATA, bytes);

    TPicture byName, byNumber;
    byName.LoadFromResourceName(HInstance, "DamPicture");   // names ignore letter case
    byNumber.LoadFromResourceID(HInstance, 7);
    for (TPicture* p : {&byName, &byNumber}) {
        ASSERT_TRUE(dynamic_cast<TPngImage*>(p->Graphic()));
        EXPECT_EQ(Pixels(static_cast<TPngImage*>(p->Graphic())->Image()), Pixels(bmp));
    }
    EXPECT_THROW(byName.LoadFromResourceName(HInstance, "NOSUCHPICTURE"), EResNotFound);
    EXPECT_THROW(byName.LoadFromResourceID(HInstance, 8), EResNotFound);
    EXPECT_TRUE(dynamic_cast<TPngImage*>(byName.Graphic()));   // kept after the failures
}

TEST(PictureStreams, BitmapResourceByName)
{
    static TMemoryStream file;   // the registered bytes stay for the program's life
    TBitmap bmp;
    Sample(bmp, 4, 3);
    // The stream needs no rewinding here: the registration takes the bytes from its memory and
    // size, not from its position.
    bmp.SaveToStream(file);
    RegisterResource("SLIDERTHUMB", "BITMAP", std::span<const Byte>(file.Memory(), static_cast<size_t>(file.Size())));
    TBitmap loaded;
    loaded.LoadFromResourceName(HInstance, "SliderThumb");
    EXPECT_EQ(Pixels(loaded), Pixels(bmp));
    EXPECT_THROW(loaded.LoadFromResourceName(HInstance, "NOSUCHBITMAP"), EResNotFound);
    // The failed load leaves the bitmap loaded before as it was, pixel for pixel.
    EXPECT_EQ(Pixels(loaded), Pixels(bmp));
}

namespace {

// A component holding a picture of its own, as a button holds its glyph.
class TGlyphHolder : public TComponent {
    DECLARE_CLASS(TGlyphHolder, TComponent)
public:
    explicit TGlyphHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TBitmap Glyph;
};

}  // namespace

TClass TGlyphHolder::StaticClass()
{
    // Built once, on the first call, and shared from then on. NewComponent lets the class be
    // created when a form's text is read, and the published property is what makes the glyph part
    // of that text.
    static const TMetaClass meta("TGlyphHolder", TComponent::StaticClass(), NewComponent<TGlyphHolder>,
                                 [](TMetaClass& m) {
        // The getter hands out the address of the member, so a reader can fill the glyph in place.
        // The setter copies the picture with Assign, and the holder never keeps a pointer to
        // someone else's bitmap.
        TPublished<TGlyphHolder>(&m).Property(
            "Glyph", [](TGlyphHolder* h) { return &h->Glyph; }, [](TGlyphHolder* h, TBitmap* v) { h->Glyph.Assign(*v); });
    });
    return &meta;
}

TEST(Bitmap, APictureHeldByAPropertyIsStoredWithItsForm)
{
    // Done before any text is read back, because the text gives the class only by its name.
    RegisterClasses({TGlyphHolder::StaticClass()});
    TGlyphHolder holder(nullptr);
    holder.SetName("Holder");
    EXPECT_EQ(WriteComponentText(&holder), "object Holder: TGlyphHolder\nend\n");   // empty: nothing
    holder.Glyph.SetSize(3, 2);
    holder.Glyph.Canvas().FillRectColor(TRect{0, 0, 3, 2}, clRed);
    holder.Glyph.Canvas().SetPixel(2, 1, clBlue);
    const String text = WriteComponentText(&holder);
    // The picture is written as the property's own data block inside the object, not as a
    // component of its own.
    EXPECT_NE(text.ToUtf8().find("  Glyph.Data = {"), std::string::npos) << text.ToUtf8();
    // The component read has no owner to free it, so the unique_ptr does.
    std::unique_ptr<TComponent> copy(ReadComponentText(text));
    auto& glyph = static_cast<TGlyphHolder*>(copy.get())->Glyph;
    ASSERT_EQ(glyph.Width(), 3);
    ASSERT_EQ(glyph.Height(), 2);
    // Both colours go through ColorToRGB so that the comparison rests on the colour itself, not on
    // how a TColor happens to express it.
    EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(0, 0)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(glyph.Canvas().Pixel(2, 1)), ColorToRGB(clBlue));
}
