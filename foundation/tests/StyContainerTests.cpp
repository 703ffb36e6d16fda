// List containers: the file and stream forms of each kind, the checks that refuse damaged files,
// and the list operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "platform/testing/support/PictureTestSupport.h"
#include "foundation/StyCont.h"
#include "foundation/StyImageList.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/stdctrls/ImgList.h"

namespace {

// The folder is made if it is not there yet. A name used twice means the same file, which the
// later save replaces, so a test has to read its file before writing another under that name.
std::string TempFile(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / "dorvane-foundation";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::vector<Byte> FileBytes(const std::string& file)
{
    // Binary mode and stream-buffer iterators keep every byte as it is, line ends and blanks
    // included. A file that can't be opened gives an empty vector.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The items of a list on a form: an image list keeps them in its container, the other lists are
// containers themselves.
TStyCustomContainer& ListItems(TComponent* list)
{
    if (auto* images = dynamic_cast<TStyCustomImageList*>(list)) return images->Items();
    // The component must be a container if it is not an image list: the cast result is
    // dereferenced without a test for null.
    return *dynamic_cast<TStyCustomContainer*>(list);
}

// A canonical 44-byte PCM header: 2 channels, 44100 samples per second, 16 bits (block align 4).
std::vector<Byte> PcmWave()
{
    // Little-endian fields: the RIFF size 36 is 44 - 8, 0x44 0xAC is 44100, and the bytes per
    // second are 0x2B110 = 176400 = 44100 * 4. The data chunk has length 0, so the header is the
    // whole sound.
    std::vector<Byte> w = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                           1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0,
                           0, 0};
    return w;
}

void LoadWave(TStyWave& wave, const std::vector<Byte>& bytes)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // Writing leaves the position at the end; without the rewind the wave would find nothing to
    // read.
    s.SetPosition(0);
    wave.LoadFromStream(s);
}

// One filled container of each kind, saved to its file.
struct TSamples {
    // The items of one kind differ on purpose, so that a single save covers plain and compressed
    // data, items with and without description or ident, and items without content.
    TSamples()
    {
        TBitmap a;
        FilledBitmap(a, 5, 3, clRed);
        // One blue pixel off the centre shows a picture that comes back flipped, mirrored or
        // shifted, which a plain red one would hide.
        a.Canvas().SetPixel(1, 1, clBlue);
        auto* b1 = static_cast<TStyBitmapListItem*>(bitmaps.GetItem(bitmaps.Add()));
        b1->SetBitmap(a);
        b1->SetDescription("A");
        auto* b2 = static_cast<TStyBitmapListItem*>(bitmaps.GetItem(bitmaps.Add()));
        b2->SetBitmap(a);
        b2->SetIdent(7);
        b2->SetCompressed(true);
        // Red and blue must survive the 8-bit form, since the tests look for both colours after
        // reading this item back.
        b2->SetPixelFormat(spf8bit);

        auto* s1 = strings.GetArrayItem(strings.Add());
        s1->Items().Add("first line");
        s1->Items().Add("second");
        s1->SetDescription("words");
        auto* s2 = strings.GetArrayItem(strings.Add());
        s2->SetCompressed(true);
        // Repeated lines give the compressed form something to shrink and enough text to make a
        // lost line show up in the count.
        for (int i = 0; i < 50; ++i) s2->Items().Add("repeated text repeated text");
        strings.Add();   // no lines: the header alone

        auto* w1 = waves.GetArrayItem(waves.Add());
        LoadWave(w1->Wave(), PcmWave());
        auto* w2 = waves.GetArrayItem(waves.Add());
        LoadWave(w2->Wave(), PcmWave());
        // The same sound as the first item, now compressed, so both must come back with the same
        // header values.
        w2->SetCompressed(true);
        waves.Add();

        auto* i1 = images.GetArrayItem(images.Add());
        i1->SetWidth(4);
        i1->SetHeight(4);
        i1->SetMasked(true);
        TBitmap cell;
        // Twice as wide as the item's 4-pixel images: each Add must still yield one image and not
        // two.
        FilledBitmap(cell, 8, 4, clLime);
        i1->Add(&cell);
        i1->Add(&cell);
        images.Add();   // an empty strip
    }
    TStyBitmapList bitmaps{nullptr};
    TStyStringList strings{nullptr};
    TStyWaveList waves{nullptr};
    TStyImageList images{nullptr};
};

std::vector<Byte> ItemRecord(TStyListItem& item)
{
    TMemoryStream s;
    item.SaveItemData(s);
    const Byte* p = static_cast<const Byte*>(s.Memory());
    // The bytes are copied because the memory belongs to the stream, which ends with this
    // function.
    return {p, p + s.Size()};
}

// Little-endian fields appended to a byte list.
void Put(std::vector<Byte>& out, Cardinal value, int bytes)
{
    // The lowest byte goes first: the value 0x1234 in 2 bytes is appended as 0x34, 0x12.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

}  // namespace

TEST(StyContainers, AnEmptyContainerFileIsItsSignatureAndACount)
{
    TStyBitmapList list(nullptr);
    const std::string file = TempFile("empty.bml");
    list.SaveToFile(String(file));
    // The signature is stored with its length in front, so an empty file has 1 + 8 + 4 = 13 bytes
    // and no offsets.
    EXPECT_EQ(FileBytes(file), (std::vector<Byte>{8, 'S', 'T', 'Y', 'B', 'M', 'L', '3', '0', 0, 0, 0, 0}));
    TStyStringList strings(nullptr);
    strings.SaveToFile(String(file));
    // Index 0 is the length and 1 to 3 are the letters common to all kinds; index 4 is the first
    // letter that tells the kinds apart.
    EXPECT_EQ(FileBytes(file)[4], 'S');   // "STYSLL30"
    EXPECT_EQ(ContainerFileExt(icImageList, true), String(".iml"));
    EXPECT_EQ(ContainerFileExt(icInvalid, true), String(""));
}

TEST(StyContainers, ItemHeadersCarryDescriptionAndIdent)
{
    TStyBitmapList list(nullptr);
    static_cast<TStyListItem*>(list.GetItem(list.Add()))->SetDescription("A");
    list.GetItem(list.Add())->SetIdent(7);
    const std::string file = TempFile("headers.bml");
    // The offsets follow from the sizes: 9 bytes of signature, 4 of count and 2 * 4 of offsets put
    // the first item at 21. Its flag, length and letter take 3 bytes, so the second starts at 24.
    list.SaveToFile(String(file));
    // signature, count 2, offsets 21 and 24; then $02 'A' (length 1) and $04 with ident 7
    EXPECT_EQ(FileBytes(file), (std::vector<Byte>{8, 'S', 'T', 'Y', 'B', 'M', 'L', '3', '0', 2, 0, 0, 0, 21, 0, 0, 0,
                                                  24, 0, 0, 0, 0x02, 1, 'A', 0x04, 7, 0, 0, 0}));
}

TEST(StyContainers, EachKindReadsBackWhatItWrote)
{
    TSamples s;
    {
        const std::string file = TempFile("bitmaps.bml");
        s.bitmaps.SaveToFile(String(file));
        TStyBitmapList back(nullptr);
        back.LoadFromFile(String(file));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(back.GetArrayItem(0)->Description(), String("A"));
        EXPECT_EQ(back.GetArrayItem(1)->Ident(), 7);
        EXPECT_TRUE(back.GetArrayItem(1)->Compressed());
        EXPECT_EQ(back.GetArrayItem(1)->PixelFormat(), spf8bit);
        // Both items hold the same picture, one plain and one compressed in 8 bits, so one check
        // serves for both.
        for (int i = 0; i < 2; ++i) {
            TBitmap& b = back.GetArrayItem(i)->Bitmap();
            EXPECT_EQ(b.Width(), 5);
            EXPECT_EQ(b.Canvas().Pixel(1, 1), clBlue) << i;
            EXPECT_EQ(b.Canvas().Pixel(0, 0), clRed) << i;
        }
    }
    {
        const std::string file = TempFile("strings.sll");
        s.strings.SaveToFile(String(file));
        TStyStringList back(nullptr);
        back.LoadFromFile(String(file));
        ASSERT_EQ(back.Count(), 3);
        // Each line, the last one too, ends in a carriage return and a line feed whatever the
        // platform.
        EXPECT_EQ(back.GetArrayItem(0)->Items().Text(), String("first line\r\nsecond\r\n"));
        EXPECT_EQ(back.GetArrayItem(1)->Items().Count(), 50);
        EXPECT_EQ(back.GetArrayItem(2)->Items().Count(), 0);
        // A name lookup returns the list's own item and not a copy, so the pointers can be
        // compared.
        EXPECT_EQ(back.GetArrayNameItem("words"), back.GetArrayItem(0));
        EXPECT_EQ(back.GetArrayNameItem("Words"), nullptr);   // descriptions compare exactly
    }
    {
        const std::string file = TempFile("waves.wvl");
        s.waves.SaveToFile(String(file));
        TStyWaveList back(nullptr);
        back.LoadFromFile(String(file));
        ASSERT_EQ(back.Count(), 3);
        for (int i = 0; i < 2; ++i) {
            TStyWave& w = back.GetArrayItem(i)->Wave();
            EXPECT_EQ(w.ChannelMode(), cmStereo);
            EXPECT_EQ(w.Format(), wfPCM);
            EXPECT_EQ(w.SampleRate(), 44100u);
            EXPECT_EQ(w.Bits(), 4);   // the block alignment
        }
        EXPECT_TRUE(back.GetArrayItem(2)->Wave().Empty());
        EXPECT_FALSE(back.GetArrayItem(0)->Wave().Play());   // no sound device
    }
    {
        const std::string file = TempFile("images.iml");
        s.images.SaveToFile(String(file));
        TStyImageList back(nullptr);
        back.LoadFromFile(String(file));
        ASSERT_EQ(back.Count(), 2);
        EXPECT_EQ(back.ItemCount(0), 2);   // of each 8-pixel picture only the first 4 columns
        EXPECT_EQ(back.ItemCount(1), 0);
        // -1 stands for an index without an item, which keeps it apart from the 0 of an item whose
        // strip is empty.
        EXPECT_EQ(back.ItemCount(2), -1);
        EXPECT_TRUE(back.GetArrayItem(0)->Masked());
        TBitmap image;
        // Reads the second image, so the width of the first must have been restored for the right
        // columns to be found.
        back.GetArrayItem(0)->GetBitmap(1, image);
        EXPECT_EQ(image.Canvas().Pixel(2, 2), clLime);
    }
    // the stream form has no signature and no offsets
    TMemoryStream stream;
    s.strings.SaveToStream(stream);
    // The container reads from the current position, so the stream has to be rewound after the
    // save.
    stream.SetPosition(0);
    TStyStringList back(nullptr);
    back.LoadFromStream(stream);
    EXPECT_EQ(back.Count(), 3);
}

// Lists placed on a form keep their items: each item is written inside its list with its record,
// and read back into the list of the same name.
TEST(StyContainers, ListsOnAFormReadBackTheirItemsByteForByte)
{
    // The form reader creates components from the class names in the text, so the classes must be
    // registered before the form is read.
    RegisterClasses({TStyBitmapList::StaticClass(), TStyImageList::StaticClass(), TStyStringList::StaticClass(),
                     TStyWaveList::StaticClass()});
    TSamples s;
    TComponent form(nullptr);
    form.SetName("Form1");
    const std::pair<const char*, TPersistent*> samples[] = {
        {"Bitmaps", &s.bitmaps}, {"Images", &s.images}, {"Strings", &s.strings}, {"Waves", &s.waves}};
    for (const auto& [name, sample] : samples) {
        // Created through the class reference of the sample, so that one loop serves all four
        // kinds. The form becomes the owner and frees the list.
        auto* list = static_cast<TComponent*>(sample->ClassType()->Create(&form));
        // The name is what the form text stores and what FindComponent looks for in both forms
        // later.
        list->SetName(name);
        list->Assign(sample);
    }
    const String written = WriteComponentText(&form);
    // Internal holds the binary record of an item. Without it in the text, the byte comparison
    // below would no longer test the records.
    EXPECT_NE(written.ToUtf8().find("Internal = {"), std::string::npos) << written.ToUtf8();
    TComponent back(nullptr);
    ReadComponentText(written, &back);
    for (const auto& [name, sample] : samples) {
        // Checks first that Assign copied all items; otherwise two equally incomplete lists could
        // pass the comparison that follows.
        ASSERT_EQ(ListItems(form.FindComponent(name)).Count(), ListItems(static_cast<TComponent*>(sample)).Count());
        TComponent* read = back.FindComponent(name);
        ASSERT_NE(read, nullptr) << name;
        TStyCustomContainer &list = ListItems(read), &original = ListItems(form.FindComponent(name));
        ASSERT_EQ(list.Count(), original.Count()) << name;
        for (Integer i = 0; i < list.Count(); ++i) {
            // An item read from the text must belong to the list it was written in, not to the
            // form or to another list.
            EXPECT_EQ(list.GetItem(i)->Owner(), &list) << name << " " << i;
            // Comparing the saved records covers flags, description, ident and content in one
            // step, for kinds whose items have no common getters for their data.
            EXPECT_EQ(ItemRecord(*list.GetItem(i)), ItemRecord(*original.GetItem(i))) << name << " " << i;
        }
    }
    // A bitmap saved in 8 bits comes back from its record in 8 bits, so the read form writes that
    // bitmap as it now holds it; from then on a form writes what it read.
    const String rewritten = WriteComponentText(&back);
    TComponent again(nullptr);
    ReadComponentText(rewritten, &again);
    // Writing, reading and writing again must give the same text, which shows that the second pass
    // loses and adds nothing.
    EXPECT_EQ(WriteComponentText(&again), rewritten);
}

// Each kind of item publishes its own properties in its order, so that a form description
// carries them even without the item records.
TEST(StyContainers, ItemsPublishTheirPropertiesAndReadThemBackWithoutTheirRecords)
{
    struct Case {
        TClass cls;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {TStyBitmapListItem::StaticClass(), {"Bitmap", "PixelFormat", "Compressed", "Ident", "Description"}},
        {TStyWaveListItem::StaticClass(), {"Wave", "Description", "Ident"}},
        {TStyStringListItem::StaticClass(), {"Items", "Description", "Ident"}},
        {TStyImageListItem::StaticClass(), {"AllocBy", "Width", "Height", "Masked"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // Properties that TComponent publishes too are left out, so only those added for the item
        // remain. The vectors are compared with their order, so moving a property fails as well.
        for (const TPropInfo* p : GetPropList(c.cls))
            if (!GetPropInfo(TComponent::StaticClass(), p->Name)) names.push_back(p->Name.ToUtf8());
        EXPECT_EQ(names, c.names) << c.names.front();
    }

    // Image lists take no part here: the properties expected of their items above hold sizes and a
    // flag but no picture, so their images can't come back without the record.
    RegisterClasses({TStyBitmapList::StaticClass(), TStyStringList::StaticClass(), TStyWaveList::StaticClass()});
    TSamples s;
    TComponent form(nullptr);
    form.SetName("Form1");
    const std::pair<const char*, TComponent*> samples[] = {
        {"Bitmaps", &s.bitmaps}, {"Strings", &s.strings}, {"Waves", &s.waves}};
    for (const auto& [name, sample] : samples) {
        auto* list = static_cast<TComponent*>(sample->ClassType()->Create(&form));
        list->SetName(name);
        list->Assign(sample);
    }
    std::string text = WriteComponentText(&form).ToUtf8();
    // All of these must be in the text before the records are cut out; otherwise the comparison at
    // the end would have nothing to rest on.
    for (const char* shown : {"PixelFormat = spf8bit", "Compressed = True", "Ident = 7", "Description = 'A'",
                              "Bitmap.Data = {", "Items = (", "Description = 'words'", "Wave.Data = {"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Removes each record together with its line break and indent. The class [^}] also matches
    // line breaks, so a record spread over several lines goes as a whole, up to its closing brace.
    text = std::regex_replace(text, std::regex(R"(\n *Internal = \{[^}]*\})"), "");
    // Stops the test if a record is left, since the items could then be restored from it and the
    // published properties would prove nothing.
    ASSERT_EQ(text.find("Internal"), std::string::npos) << text;
    TComponent back(nullptr);
    ReadComponentText(String(text), &back);
    for (const auto& [name, sample] : samples) {
        TComponent* read = back.FindComponent(name);
        ASSERT_NE(read, nullptr) << name;
        TStyCustomContainer &list = ListItems(read), &original = ListItems(sample);
        ASSERT_EQ(list.Count(), original.Count()) << name;
        for (Integer i = 0; i < list.Count(); ++i) {
            // only the bitmap items publish Compressed
            list.GetItem(i)->SetCompressed(original.GetItem(i)->Compressed());
            EXPECT_EQ(ItemRecord(*list.GetItem(i)), ItemRecord(*original.GetItem(i))) << name << " " << i;
        }
    }
}

// The DIB of a bitmap field: "BM", total size, offset of the bits; a 40-byte header with the
// size, 1 plane, the bit count, no compression, the image size and 0 in every other field; a
// colour table below 24 bits.  Code 0 keeps the bitmap's own depth; 16 and 32 bits become 24.
TEST(StyContainers, BitmapFieldsAreDIBsWithTheHeaderOfTheirBitCount)
{
    struct Case {
        TPixelFormat source;
        Integer code;
        Cardinal bits;
    };
    // Codes 2, 16 and 256 give 1, 4 and 8 bits, the depth that holds so many colours, and 65536
    // gives 24. The last case shows that a code does not raise the depth: a 1-bit bitmap with code
    // 256 stays at 1 bit.
    const Case cases[] = {
        {TPixelFormat::pf24bit, 2, 1},  {TPixelFormat::pf24bit, 16, 4},   {TPixelFormat::pf24bit, 256, 8},
        {TPixelFormat::pf24bit, 65536, 24}, {TPixelFormat::pf8bit, 0, 8}, {TPixelFormat::pf4bit, 0, 4},
        {TPixelFormat::pf24bit, 0, 24}, {TPixelFormat::pf32bit, 0, 24},   {TPixelFormat::pf16bit, 0, 24},
        {TPixelFormat::pf1bit, 0, 1},   {TPixelFormat::pf1bit, 256, 1},
    };
    for (const Case& c : cases) {
        TBitmap bmp(5, 3, c.source);
        // Black and white exist at every depth down to 1 bit, so one expected picture fits all
        // cases.
        bmp.Canvas().Brush().SetColor(clWhite);
        bmp.Canvas().FillRect(Rect(0, 0, 5, 3));
        bmp.Canvas().SetPixel(1, 1, clBlack);
        TMemoryStream dib;
        BitmapToDIBStream(dib, bmp, c.code);
        // The colour table has 4 bytes for each possible colour: 8 bits make 256 entries and a
        // header of 40 + 1024 = 1064 bytes, while 24 bits have no table.
        const Cardinal colours = c.bits == 24 ? 0 : 1u << c.bits, header = 40 + 4 * colours;
        // Each row is rounded up to a multiple of 4 bytes. At 24 bits, 5 pixels are 120 bits, (120
        // + 31) / 32 = 4 words or 16 bytes, and 3 rows make 48; at 1 bit a row takes 4 bytes and
        // the image 12.
        const Cardinal image = 3 * ((5 * c.bits + 31) / 32 * 4);
        std::vector<Byte> expected = {'B', 'M'};
        Put(expected, 14 + header + image, 4);
        Put(expected, 0, 4);
        Put(expected, 14 + header, 4);
        for (Cardinal v : {40u, 5u, 3u}) Put(expected, v, 4);
        Put(expected, 1, 2);
        Put(expected, c.bits, 2);
        Put(expected, 0, 4);
        Put(expected, image, 4);
        for (int field = 0; field < 4; ++field) Put(expected, 0, 4);
        const Byte* p = static_cast<const Byte*>(dib.Memory());
        // 54 bytes are the 14-byte file header and the 40-byte info header. The colour table after
        // them is tested only through the picture read back below.
        EXPECT_EQ(std::vector<Byte>(p, p + 54), expected) << c.code << " " << c.bits;
        EXPECT_EQ(dib.Size(), 14 + header + image) << c.code << " " << c.bits;
        // The stream is handed back rewound, which is why it can be loaded just below without
        // setting its position.
        EXPECT_EQ(dib.Position(), 0);
        TBitmap back;
        back.LoadFromStream(dib);
        EXPECT_EQ(Picture(back, {{'w', clWhite}, {'K', clBlack}}), "wwwww/wKwww/wwwww") << c.code << " " << c.bits;
    }
}

TEST(StyContainers, AFileOfAnotherKindIsRefusedAndTheItemsStay)
{
    TSamples s;
    const std::string file = TempFile("kind.wvl");
    s.waves.SaveToFile(String(file));
    try {
        s.bitmaps.LoadFromFile(String(file));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), String("Impossible d'ouvrir le fichier %s: TStyBitmapList"));
    }
    // The file was refused on its signature before the list was cleared, so both bitmaps are still
    // there.
    EXPECT_EQ(s.bitmaps.Count(), 2);
    Integer count = 0;
    std::vector<Integer> offsets;
    // Reads only the start of the file: the kind comes back as the result, the count and the
    // offsets through the parameters.
    EXPECT_EQ(ReadContainerIndex(String(file), count, &offsets), icWave);
    EXPECT_EQ(count, 3);
    TStyWaveListItem item(nullptr);
    // Item 1 is the compressed wave, so this also shows that a single item can be found by its
    // offset and unpacked without loading the list.
    EXPECT_TRUE(LoadItemFromFile(String(file), icWave, nullptr, item, 1));
    EXPECT_EQ(item.Wave().SampleRate(), 44100u);
    // The caller states the kind it expects, and a file of another kind raises even though index 0
    // exists.
    EXPECT_THROW(LoadItemFromFile(String(file), icBitmap, nullptr, item, 0), Exception);
}

// A string-list file of one item "ab" and the same file with one field damaged: the whole
// signature, the count, the offset and the data lengths are each checked against the file.
TEST(StyContainers, EachFieldOfAFileIsCheckedBeforeTheItemsAreReplaced)
{
    // The fields lie at fixed places that the cases below rely on: signature 0 to 8, count 9 to
    // 12, offset 13 to 16, flag at 17, length 18 to 21, text 22 to 25, 26 bytes in all.
    const std::vector<Byte> good = {8,   'S', 'T', 'Y', 'S', 'L', 'L', '3', '0',   // signature
                                    1,   0,   0,   0,                              // one item
                                    17,  0,   0,   0,                              // at offset 17
                                    0x08,                                          // data follows
                                    4,   0,   0,   0,   'a', 'b', '\r', '\n'};     // text of 4 bytes
    struct Case {
        const char* what;
        size_t at;
        std::vector<Byte> bytes;   // written over the good file from `at`; empty: the file is cut at `at`
        bool signature;            // refused as a file of another kind
    };
    // Each value misses its limit by little where it can: the table ends at 17, so offset 16 lies
    // inside it; 26 is the file size; a text of 5 bytes has only 4 left. A count of 100 needs 400
    // bytes of offsets. In the last case 0x0A announces a description and data, and its length of
    // 200 faces the 7 bytes that remain.
    const Case cases[] = {
        {"length byte 7", 0, {7}, true},
        {"length byte 255", 0, {255}, true},
        {"length byte 0", 0, {0}, true},
        {"last signature letter", 8, {'1'}, true},
        {"signature cut short", 5, {}, true},
        {"count past the file", 9, {100, 0, 0, 0}, false},
        {"negative count", 9, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"count without a table", 13, {}, false},
        {"offset inside the table", 13, {16, 0, 0, 0}, false},
        {"offset past the file", 13, {26, 0, 0, 0}, false},
        {"text length past the file", 18, {5, 0, 0, 0}, false},
        {"negative text length", 18, {0xFF, 0xFF, 0xFF, 0x7F}, false},
        {"description length past the file", 17, {0x0A, 200}, false},
    };
    // Checked against the writer: the good file is what a string list writes.
    TStyStringList source(nullptr);
    source.GetArrayItem(source.Add())->Items().Add("ab");
    TMemoryStream written;
    source.SaveToFileStream(written);
    // An assertion and not a mere expectation: if the writer's layout changes, the positions in
    // the table no longer hit the fields they name and the cases would mean nothing.
    ASSERT_EQ(std::vector<Byte>(written.Memory(), written.Memory() + written.Size()), good);

    for (const Case& c : cases) {
        std::vector<Byte> bytes = good;
        // An empty byte list means a cut. Otherwise the bytes are overwritten in place without
        // growing the vector, so a case must end within the 26 bytes of the good file.
        if (c.bytes.empty()) bytes.resize(c.at);
        else std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        TMemoryStream damaged;
        damaged.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        damaged.SetPosition(0);
        TStyStringList list(nullptr);
        // A known item in the target list shows whether a failed load touches what was there.
        list.GetArrayItem(list.Add())->Items().Add("kept");
        try {
            list.LoadFromFileStream(damaged);
            // Reached only if the damaged file was accepted. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read";
        } catch (const EReadError&) {
            // The narrower type has to be caught before Exception. It tells damage inside a file
            // of the right kind from a file whose signature is already wrong.
            EXPECT_FALSE(c.signature) << c.what;
        } catch (const Exception& e) {
            EXPECT_TRUE(c.signature) << c.what;
            EXPECT_EQ(e.Message(), String("Impossible d'ouvrir le fichier %s: TStyStringList")) << c.what;
        }
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.GetArrayItem(0)->Items().Text(), String("kept\r\n")) << c.what;

        // the index routines refuse the same files
        const std::string file = TempFile("damaged.sll");
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the calls below open the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        TStyStringListItem item(nullptr);
        if (c.signature) {
            // Set to -1 so that the check can tell a count reset to 0 from one left alone. The
            // offsets are optional and null here.
            Integer count = -1;
            EXPECT_EQ(ReadContainerIndex(String(file), count, nullptr), icInvalid) << c.what;
            EXPECT_EQ(count, 0) << c.what;
        }
        EXPECT_THROW(LoadItemFromFile(String(file), icStringList, nullptr, item, 0), Exception) << c.what;
    }
}

TEST(StyContainers, ADescriptionTooLongForItsLengthByteIsRefusedWhenWriting)
{
    TStyStringList list(nullptr);
    list.GetItem(list.Add())->SetDescription(String(std::string(256, 'x')));
    TMemoryStream stream;
    // The length is stored in one byte, so 255 characters are the most it can hold. Writing 256
    // must fail, since a wrapped length of 0 would make the text read as the fields that follow.
    EXPECT_THROW(list.SaveToStream(stream), EWriteError);
    list.GetItem(0)->SetDescription(String(std::string(255, 'x')));
    // A new stream, so that nothing written before the refusal gets in front of the good data.
    TMemoryStream ok;
    list.SaveToStream(ok);
    ok.SetPosition(0);
    TStyStringList back(nullptr);
    back.LoadFromStream(ok);
    EXPECT_EQ(back.GetItem(0)->Description().Length(), 255);
}

TEST(StyContainers, ListOperationsNotifyOnlyOnChange)
{
    struct TCounter : TObject {
        int Count = 0;
        void Changed(TObject*) { ++Count; }
    } counter;
    TStyStringList list(nullptr);
    for (int i = 0; i < 3; ++i) list.Add();
    // Attached after the three additions, so the count starts at 0 for the operations under test.
    list.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    TStyListItem* third = list.GetItem(2);
    list.Move(2, 2);
    EXPECT_EQ(counter.Count, 0);
    list.Move(2, 0);
    // The pointer is the same as before: a move changes the order of the items and neither copies
    // nor recreates them.
    EXPECT_EQ(list.GetItem(0), third);
    EXPECT_EQ(third->ListIndex(), 0);
    list.Delete(1);
    EXPECT_EQ(list.Count(), 2);
    // One notification for the real move and one for the deletion; the move from 2 to 2 added
    // none.
    EXPECT_EQ(counter.Count, 2);
    TStyStringList copy(nullptr);
    copy.Assign(&list);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(StyContainers, TenThousandDamagedFilesAreRefusedCleanly)
{
    TSamples s;
    struct Kind {
        TStyCustomContainer* container;
    };
    // The pointers are kept for all rounds, so a container must stay the same object when its
    // items are loaded or assigned anew.
    const Kind kinds[] = {{&s.bitmaps.Items()}, {&s.strings}, {&s.waves}, {&s.images.Items()}};
    // A fixed seed gives the same damage in each run, so the round number in a failure message is
    // enough to reproduce it.
    std::mt19937 random(20261210);
    int refused = 0;
    for (int round = 0; round < 10000; ++round) {
        const Kind& kind = kinds[round % 4];
        TMemoryStream image;
        // Saves the container as the earlier rounds left it. Damage that was accepted thus carries
        // over and is written and damaged again.
        kind.container->SaveToFileStream(image);
        std::vector<Byte> bytes(image.Memory(), image.Memory() + image.Size());
        // one to four damaged bytes, sometimes a cut or an extension
        const int damage = 1 + static_cast<int>(random() % 4);
        for (int d = 0; d < damage; ++d) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<Byte>(random()); break;
            case 1: bytes[at] ^= static_cast<Byte>(1u << (random() % 8)); break;
            // The position lies below the current size, so this shortens the file. The floor of 1
            // keeps the size from reaching 0, which the remainder in the next pass could not
            // divide by.
            case 2: bytes.resize(std::max<size_t>(1, at)); break;
            // 0xFF pushes lengths, counts and offsets towards huge or negative values, which a
            // random byte would reach less often.
            default: bytes[at] = static_cast<Byte>(0xFF); break;
            }
        }
        TMemoryStream damaged;
        damaged.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        damaged.SetPosition(0);
        const Integer before = kind.container->Count();
        try {
            // Only Exception and its descendants count as a refusal. Anything else, such as a
            // std::bad_alloc caused by a damaged count, passes the handler and fails the test.
            kind.container->LoadFromFileStream(damaged);
        } catch (const Exception&) {
            ++refused;
            // A refused file must leave the number of items as it was, even if the damage is only
            // found in a late item.
            ASSERT_EQ(kind.container->Count(), before) << "round " << round;
        }
        // whatever was read, the next round saves it again
        if (kind.container->Count() == 0) {
            // An accepted file can leave a container empty, and its next save would be little more
            // than a signature. Fresh samples give the later rounds items to damage again.
            TSamples fresh;
            if (kind.container == &s.bitmaps.Items()) s.bitmaps.Assign(&fresh.bitmaps);
            if (kind.container == &s.strings) s.strings.Assign(&fresh.strings);
            if (kind.container == &s.waves) s.waves.Assign(&fresh.waves);
            if (kind.container == &s.images.Items()) s.images.Assign(&fresh.images);
        }
    }
    // More than half of the files must be refused, so a loader that accepts nearly everything
    // fails although nothing crashed.
    EXPECT_GT(refused, 5000);
}

TEST(StyGlobalContainer, ListsAreCopiedInAndKnownAsGlobal)
{
    TSamples s;
    TStyContainer& global = GlobalContainer();
    // Each call returns the same object, so a reference to it can be kept.
    EXPECT_EQ(&global, &GlobalContainer());
    TStyContainer own(nullptr);
    // Copies the items into the container's own list; the argument stays with the caller, as the
    // differing addresses below confirm.
    own.SetBitmapList(&s.bitmaps);
    EXPECT_EQ(own.BitmapList().Count(), 2);
    EXPECT_NE(&own.BitmapList(), &s.bitmaps);   // the container keeps its own list object
    EXPECT_TRUE(IsGlobalImageList(&global.ImageList()));
    EXPECT_TRUE(IsGlobalImageList(&global.BitmapList()));
    EXPECT_FALSE(IsGlobalImageList(&own.ImageList()));
    EXPECT_FALSE(IsGlobalImageList(nullptr));
    EXPECT_TRUE(ImageListValidItem(&s.images, 0, 1));
    // Item 0 holds two images, so 0 and 1 are valid and 2 is the first index past the end.
    EXPECT_FALSE(ImageListValidItem(&s.images, 0, 2));
    EXPECT_FALSE(ImageListValidItem(nullptr, 0, 0));

    // a platform list's image is drawn on $FF01FF, which becomes the transparent colour
    TCustomImageList platform(8, 8);
    TBitmap picture;
    FilledBitmap(picture, 8, 8, clRed);
    TBitmap mask;
    FilledBitmap(mask, 8, 8, clBlack);
    mask.Canvas().Brush().SetColor(clWhite);
    // White in the mask marks the transparent part: the 2 x 2 corner shows the background, while
    // the black rest shows the picture.
    mask.Canvas().FillRect(Rect(0, 0, 2, 2));
    platform.Add(&picture, &mask);
    TBitmap out;
    GetImageListBitmap(&platform, 0, 0, clNone, &out);
    EXPECT_EQ(out.TransparentColor(), 0xFF01FF);
    EXPECT_EQ(out.Canvas().Pixel(4, 4), clRed);
    EXPECT_EQ(out.Canvas().Pixel(0, 0), 0xFF01FF);
    // a 32-bit list without a background keeps its alpha: the image lies on black
    platform.SetColorDepth(cd32Bit);
    GetImageListBitmap(&platform, 0, 0, clNone, &out);
    EXPECT_EQ(out.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(out.AlphaFormat(), TAlphaFormat::afDefined);
    EXPECT_EQ(out.TransparentMode(), TTransparentMode::tmAuto);
    // The mask drops the top byte, so the comparison looks at the colour alone.
    EXPECT_EQ(ColorToRGB(out.Canvas().Pixel(0, 0)) & 0xFFFFFF, clBlack);
    EXPECT_EQ(ColorToRGB(out.Canvas().Pixel(4, 4)) & 0xFFFFFF, clRed);
    platform.SetBkColor(clYellow);   // with a background colour: on the transparent colour again
    // The output bitmap still has its alpha setting from the call before, so the function must
    // reset it and not merely leave it. The colour passed in takes the place of the default.
    GetImageListBitmap(&platform, 0, 0, clLime, &out);
    EXPECT_EQ(out.AlphaFormat(), TAlphaFormat::afIgnored);
    EXPECT_EQ(out.TransparentColor(), clLime);

    // the class the program links as its own image lists: none until it is set
    EXPECT_FALSE(IsLinkedImageListClass(&s.images));
    LinkedImageListClass = TStyCustomImageList::StaticClass();
    // The object is a TStyImageList while the class set is its base, so descendants of the linked
    // class count too.
    EXPECT_TRUE(IsLinkedImageListClass(&s.images));
    EXPECT_FALSE(IsLinkedImageListClass(&platform));
    EXPECT_FALSE(IsLinkedImageListClass(nullptr));
    // The variable is global; left set, it would change the answer for code that runs later in the
    // same program.
    LinkedImageListClass = nullptr;
}

TEST(StyImageLists, StripsGrowByTheirAllocationStepUpToTheirLimit)
{
    TStyImageListItem item(nullptr);   // 16 x 16, 4 images at a time
    TBitmap cell;
    FilledBitmap(cell, 16, 16, clRed);
    item.Add(&cell);
    // The strip grows by whole steps: the first image already reserves 4 * 16 = 64 columns, and
    // the fifth starts a second step, 8 * 16 = 128.
    EXPECT_EQ(item.GetImageBitmap().Width(), 64);
    for (int i = 0; i < 4; ++i) item.Add(&cell);
    EXPECT_EQ(item.GetImageBitmap().Width(), 128);

    TBitmap tall;
    FilledBitmap(tall, 16, 32, clRed);
    try {
        // The height must match: a picture of 32 rows for 16-row images is refused, while the one
        // below is merely too wide and is cut.
        item.Add(&tall);
        FAIL();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), String("Taille de l'image non valide"));
    }
    TBitmap wide;
    FilledBitmap(wide, 48, 16, clBlue);
    const Integer index = item.Add(&wide);   // only its first 16 columns are used
    // Five red images and the wide one. The refused picture left no entry behind, and 48 columns
    // count as one image and not as three.
    EXPECT_EQ(item.Count(), 6);
    TBitmap back;
    item.GetBitmap(index, back);
    EXPECT_EQ(back.Width(), 16);
    EXPECT_EQ(back.Canvas().Pixel(15, 0), clBlue);

    item.Clear();
    // Images can be added without a picture. 2048 of them fill the strip exactly to its limit,
    // 2048 * 16 = 32768, so this loop must not raise yet.
    for (int i = 0; i < 2048; ++i) item.Add(nullptr, nullptr);
    EXPECT_THROW(item.Add(nullptr, nullptr), EInvalidGraphicOperation);   // 2049 x 16 > 32768
}

TEST(StyImageLists, DeletingTheMiddleImageMovesTheRest)
{
    TStyImageListItem item(nullptr);
    item.SetWidth(4);
    item.SetHeight(4);
    for (TColor c : {clRed, clLime, clBlue}) {
        TBitmap cell;
        FilledBitmap(cell, 4, 4, c);
        item.Add(&cell);
    }
    item.Delete(1);
    ASSERT_EQ(item.Count(), 2);
    EXPECT_EQ(item.GetImageRect(0).Left, 0);
    // The blue image was at 8 and has moved to 4, the place of the deleted one.
    EXPECT_EQ(item.GetImageRect(1).Left, 4);
    TBitmap second;
    item.GetBitmap(1, second);
    // Looks at the pixels as well, since a strip could lower its count without moving the picture.
    EXPECT_EQ(second.Canvas().Pixel(1, 1), clBlue);
    item.Delete(5);   // past the last: nothing
    EXPECT_EQ(item.Count(), 2);
}

TEST(StyImageLists, BadIndexesAndTheCurrentItem)
{
    TStyImageList images(nullptr);
    TStyBitmapList bitmaps(nullptr);
    EXPECT_EQ(images.ItemCount(0), -1);
    EXPECT_EQ(bitmaps.ItemCount(0), 0);
    images.Add();
    images.SetIndex(0);   // its current value: never raises
    // With a single item 0 is the only valid index. The refused value is not stored, as the next
    // check shows.
    EXPECT_THROW(images.SetIndex(1), EInvalidGraphicOperation);
    EXPECT_EQ(images.Index(), 0);
}

TEST(StyWaves, TheRiffHeaderIsCheckedAndTheStreamFormsKeepTheBytes)
{
    TStyWave wave;
    LoadWave(wave, PcmWave());
    // The size covers the whole sound with its header and not just the data chunk, whose length is
    // 0 here.
    EXPECT_EQ(wave.Size(), 44);
    TMemoryStream ex;
    wave.SaveToStreamEx(ex);
    // The Ex form also reads from the current position, hence the rewind after saving.
    ex.SetPosition(0);
    TStyWave copy;
    copy.LoadFromStreamEx(ex);
    TMemoryStream again;
    copy.SaveToStreamEx(again);
    // Must hold before the next line runs, because std::equal reads as many bytes from the second
    // stream as the first one has.
    ASSERT_EQ(again.Size(), ex.Size());
    EXPECT_TRUE(std::equal(ex.Memory(), ex.Memory() + ex.Size(), again.Memory()));

    // a chunk other than "fmt " right after "WAVE" is refused and the sound kept
    std::vector<Byte> bad = PcmWave();
    // Bytes 12 to 15 hold the name of the first chunk after "WAVE"; only this name changes, the
    // rest of the header stays valid.
    bad[12] = 'L';
    bad[13] = 'I';
    bad[14] = 'S';
    bad[15] = 'T';
    EXPECT_THROW(LoadWave(copy, bad), EStyInvalidWave);
    EXPECT_EQ(copy.SampleRate(), 44100u);
    // a header cut short
    const std::vector<Byte> whole = PcmWave();
    // 30 bytes end in the middle of the format fields, behind an intact start. This is reported
    // with another exception than a wrong chunk name.
    const std::vector<Byte> cut(whole.begin(), whole.begin() + 30);
    EXPECT_THROW(LoadWave(copy, cut), EStyErrorCheckingWave);

    // Assigning null empties the wave; size and playing then have to cope with a sound that isn't
    // there.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.Size(), 0);
    EXPECT_FALSE(copy.PlaySoundExt(sdSync));
}

TEST(StyImageListLinks, ChangesOfEitherKindOfListReachTheLinkUntilItLeaves)
{
    struct TCounter : TObject {
        int Count = 0;
        TObject* Last = nullptr;
        void Changed(TObject* Sender)
        {
            ++Count;
            Last = Sender;
        }
    } counter;
    TStyImageListLink link;
    link.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    TCustomImageList platform(8, 8);
    TStyImageList library(nullptr);
    link.Link(&platform);
    TBitmap image(8, 8);
    platform.Add(&image, nullptr);
    EXPECT_EQ(counter.Count, 1);
    // The sender is the list that changed and not the link, so one handler can serve several
    // links.
    EXPECT_EQ(counter.Last, &platform);
    link.Link(&library);   // leaves the platform list
    platform.Add(&image, nullptr);
    // The count stays at 1 although the platform list changed again: linking to the second list
    // ended the first connection.
    EXPECT_EQ(counter.Count, 1);
    library.Add();
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(counter.Last, &library);
    // Ends the connection before the lists go out of scope; they are destroyed ahead of the link,
    // which was declared first.
    link.Link(nullptr);
    library.Add();
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(link.List(), nullptr);
}
