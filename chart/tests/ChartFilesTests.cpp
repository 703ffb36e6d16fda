/*
 * Checks how a chart's two item lists, data and annotations, are saved, loaded, listed as text and
 * searched. The file tests write with one chart and read with another; the damage tests patch a
 * few bytes of a saved file and expect a negative result and an unchanged chart. They rely on one
 * layout: a 104-byte header, a 104-byte record for each item, then the long texts, each ended by
 * CR LF. The query tests use a list of four items known by index. SetAnnoMode decides which list
 * the drawing calls fill.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "chart/VEZ_dizure.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Compares whole records byte by byte, so fields the item's kind does not use must come back
// unchanged as well.
bool SameItem(const TrcChartItem& a, const TrcChartItem& b) { return std::memcmp(&a, &b, sizeof a) == 0; }


class ChartFiles : public ::testing::Test {
protected:
    String Path(const char* name) const { return String((dir / name).string().c_str()); }

    TempFolder folder;
    std::filesystem::path dir{folder.Path()};
    TDIzure a{nullptr}, b{nullptr};
};

TEST_F(ChartFiles, SavedAndLoadedDataGiveTheSameDisplayList)
{
    a.SetDataTag(7);
    a.MoveTo(1.0, 2.0);
    a.DrawTo(3.0, 4.0);
    a.Text(1.0, 1.0, 10, "short");
    // At twenty characters this text exceeds the 15 a record holds, so the full text goes behind
    // the records; the other two fit into theirs.
    a.Text(2.0, 2.0, 12, "a text of twenty chr");
    a.Text(3.0, 3.0, 8, "end");
    a.Arc(0.0, 0.0, 2.0, 1.0, 0.5, 2.5);
    a.SaveData(Path("data.bin"));
    const std::string bytes = ReadAllBytes((dir / "data.bin").string());
    ASSERT_EQ(bytes.size(), 104u * 7 + 22);   // header, six items, one long text with CR LF
    // A string in the file is a length byte followed by its characters: 0x0c is 12, the length of
    // [DATAFORMAT], hence 13 bytes from offset 70.
    EXPECT_EQ(bytes.substr(70, 13), std::string("\x0c[DATAFORMAT]"));
    EXPECT_EQ(bytes.substr(bytes.size() - 22), "a text of twenty chr\r\n");

    EXPECT_EQ(b.LoadData(Path("data.bin"), false), 6);
    ASSERT_EQ(b.NumItems(), 6);
    for (Integer i = 0; i < 6; ++i) EXPECT_TRUE(SameItem(a.GetChartItem(i), b.GetChartItem(i))) << i;
    EXPECT_EQ(b.GetDataLongText(3), "a text of twenty chr");
    for (TrcItem k : {tkMoveTo, tkLineto, tkText, tkArc}) EXPECT_EQ(b.GetItemCount(k), a.GetItemCount(k));
    // Appending doubles the list.
    EXPECT_EQ(b.LoadData(Path("data.bin"), true), 6);
    EXPECT_EQ(b.NumItems(), 12);
    EXPECT_EQ(b.GetItemCount(tkText), 6);
}

// Edits of the text items of one list (data or annotations) of a chart.
struct TextEdit {
    enum Op { Add, Set, Remove } op;
    Integer index;      // the item set or removed
    std::string text;   // the text added or set
};

void ApplyEdit(TDIzure& chart, bool annotations, const TextEdit& e)
{
    // The mode decides which list Text adds to. Setting and removing have a method for each list,
    // so those branches look at annotations themselves.
    chart.SetAnnoMode(annotations);
    switch (e.op) {
    case TextEdit::Add: chart.Text(1.0, 2.0, 10, String(e.text.c_str())); break;
    case TextEdit::Set:
        if (annotations) chart.SetAnnoLongText(e.index, String(e.text.c_str()));
        else chart.SetDataLongText(e.index, String(e.text.c_str()));
        break;
    case TextEdit::Remove:
        if (annotations) chart.RemoveAnnoItem(e.index);
        else chart.RemoveItem(e.index);
        break;
    }
}

std::vector<std::string> TextsOf(const TDIzure& chart, bool annotations)
{
    std::vector<std::string> texts;
    for (Integer i = 0; i < (annotations ? chart.NumAnnos() : chart.NumItems()); ++i)
        texts.push_back((annotations ? chart.GetAnnoLongText(i) : chart.GetDataLongText(i)).ToUtf8());
    return texts;
}

// Gives eighteen characters or more, so each result needs a long-text slot. Cut to 15 they all
// read "long text numbe", which is what the tests expect of a text that found no slot.
std::string LongText(int number) { return "long text number " + std::to_string(number); }

TEST_F(ChartFiles, EveryTextItemGetsItsOwnLongTextBack)
{
    // Texts of more than 15 characters take long-text slots in the order they are first set;
    // after the edits below that order is no longer the order of the items.
    using E = TextEdit;
    struct Case {
        const char* name;
        std::vector<TextEdit> edits;
        std::vector<std::string> expected;   // the full texts of the items after reloading
    };
    std::vector<TextEdit> fiftyOne;
    for (int i = 1; i <= 50; ++i) fiftyOne.push_back({E::Add, 0, LongText(i)});
    // The slot of the removed item is not taken again while the list is edited, so text 51 finds
    // none left and keeps its first 15 characters. Texts 2 to 50 stay whole.
    fiftyOne.push_back({E::Remove, 0, ""});
    fiftyOne.push_back({E::Add, 0, LongText(51)});
    std::vector<std::string> fiftyOneTexts;
    for (int i = 2; i <= 50; ++i) fiftyOneTexts.push_back(LongText(i));
    fiftyOneTexts.push_back(LongText(51).substr(0, 15));
    // In the first case item 1 takes slot 1, and item 0, whose text becomes long later, slot 2. A
    // reader that paired slots with items by position would swap the two texts.
    const Case cases[] = {
        {"item 0 gets a long text after item 1", {{E::Add, 0, "short"}, {E::Add, 0, "the second item's text"},
             {E::Set, 0, "the first item's text"}},
         {"the first item's text", "the second item's text"}},
        {"a long text shortened, another added", {{E::Add, 0, "a text that was long"}, {E::Set, 0, "now short"},
             {E::Add, 0, "a text that is long"}},
         {"now short", "a text that is long"}},
        {"an item with a long text removed, one added", {{E::Add, 0, "a removed long text"}, {E::Add, 0, "kept"},
             {E::Remove, 0, ""}, {E::Add, 0, "an added long text"}},
         {"kept", "an added long text"}},
        {"a long text replaced by a longer one", {{E::Add, 0, "the first long text"}, {E::Add, 0, "the other long text"},
             {E::Set, 0, "the first long text, longer"}},
         {"the first long text, longer", "the other long text"}},
        {"the 51st long text of a list", fiftyOne, fiftyOneTexts},
    };
    for (bool annotations : {false, true}) {
        for (const Case& c : cases) {
            TDIzure writer{nullptr}, reader{nullptr};
            for (const TextEdit& e : c.edits) ApplyEdit(writer, annotations, e);
            annotations ? writer.SaveAnno(Path("texts.bin")) : writer.SaveData(Path("texts.bin"));
            const Integer n = annotations ? reader.LoadAnno(Path("texts.bin"), false)
                                          : reader.LoadData(Path("texts.bin"), false);
            EXPECT_EQ(n, Integer(c.expected.size())) << c.name;
            EXPECT_EQ(TextsOf(reader, annotations), c.expected) << c.name << (annotations ? " (annotations)" : "");
        }
    }
}

TEST_F(ChartFiles, TextsSurviveAnyEditsSavingAndLoading)
{
    // Random edits of a list of text items; after saving and loading, into an empty chart and
    // after a chart's own long text, every item reads back the text it had.
    std::mt19937 random(65);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz ";
    TDIzure writer{nullptr}, fresh{nullptr}, holding{nullptr};
    auto clear = [](TDIzure& chart, bool annotations) { annotations ? chart.ClearAnnotations() : chart.ClearGraf(); };
    // Even rounds edit the data, odd rounds the annotations, 80 of each. The generator starts from
    // a fixed seed, so a failing round comes back on the next run; another standard library may
    // draw other numbers, as the distributions are not fixed by the standard.
    for (int round = 0; round < 160; ++round) {
        const bool annotations = round % 2 == 1;
        clear(writer, annotations);
        // Forty edits set at most forty long texts. With the one that holding adds later this
        // stays below the fifty slots, so no text is expected to be cut.
        for (int step = 0; step < 40; ++step) {
            const Integer count = annotations ? writer.NumAnnos() : writer.NumItems();
            // Of the ten values 0 to 3 add, 4 to 7 set, 8 and 9 remove. An empty list always gets
            // an addition, since it has nothing to set or remove.
            const int dice = std::uniform_int_distribution<int>(0, 9)(random);
            const TextEdit::Op op = count == 0 || dice < 4 ? TextEdit::Add : dice < 8 ? TextEdit::Set : TextEdit::Remove;
            std::string text(std::uniform_int_distribution<size_t>(0, 30)(random), ' ');
            for (char& ch : text) ch = letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(random)];
            // With an empty list count - 1 would be -1, an invalid upper bound for the
            // distribution. The index is then 0, and the addition ignores it.
            ApplyEdit(writer, annotations, {op, std::uniform_int_distribution<Integer>(0, std::max(count - 1, 0))(random), text});
        }
        const std::vector<std::string> written = TextsOf(writer, annotations);
        annotations ? writer.SaveAnno(Path("texts.bin")) : writer.SaveData(Path("texts.bin"));

        // holding starts with a long text of its own, so the loaded texts have to move on to later
        // slots. fresh is never cleared: loading without appending has to replace what the
        // previous round left.
        clear(holding, annotations);
        ApplyEdit(holding, annotations, {TextEdit::Add, 0, "a text of the reading chart"});
        for (TDIzure* reader : {&fresh, &holding}) {
            annotations ? reader->LoadAnno(Path("texts.bin"), reader == &holding)
                        : reader->LoadData(Path("texts.bin"), reader == &holding);
            std::vector<std::string> expected = written;
            if (reader == &holding) expected.insert(expected.begin(), "a text of the reading chart");
            EXPECT_EQ(TextsOf(*reader, annotations), expected) << "round " << round;
        }
    }
}

TEST_F(ChartFiles, AppendingBeyondFiftyLongTextsKeepsTheShortTexts)
{
    // A chart using 49 slots appends a file with three long texts: the first takes slot 50,
    // the others keep their first 15 characters.
    for (int i = 1; i <= 3; ++i) a.Text(1.0, 1.0, 10, String(LongText(i).c_str()));
    a.SaveData(Path("three.bin"));
    // Items 0 to 48 hold texts 101 to 149, so the appended ones start at index 49: text 1 takes
    // the last slot, texts 2 and 3 are cut.
    for (int i = 1; i <= 49; ++i) b.Text(1.0, 1.0, 10, String(LongText(100 + i).c_str()));
    EXPECT_EQ(b.LoadData(Path("three.bin"), true), 3);
    EXPECT_EQ(b.GetDataLongText(48), LongText(149).c_str());
    EXPECT_EQ(b.GetDataLongText(49), LongText(1).c_str());
    EXPECT_EQ(b.GetDataLongText(50), LongText(2).substr(0, 15).c_str());
    EXPECT_EQ(b.GetDataLongText(51), LongText(3).substr(0, 15).c_str());
}

TEST_F(ChartFiles, AnnotationsAndKindsAreKeptApart)
{
    a.SetAnnoMode(true);
    a.MarkAt(10, 10, 3);
    a.SaveAnno(Path("anno.bin"));
    a.SaveData(Path("data.bin"));
    b.SetAnnoMode(true);
    b.MarkAt(5, 5, 1);
    // -2 stands for a file of the other list, -1 for a file that is missing. In both cases b keeps
    // the annotation it had, so the append below ends at 2.
    EXPECT_EQ(b.LoadAnno(Path("data.bin"), false), -2);
    EXPECT_EQ(b.NumAnnos(), 1);
    EXPECT_EQ(b.LoadData(Path("anno.bin"), false), -2);
    EXPECT_EQ(b.LoadAnno(Path("missing.bin"), false), -1);
    EXPECT_EQ(b.LoadAnno(Path("anno.bin"), true), 1);
    EXPECT_EQ(b.NumAnnos(), 2);
    EXPECT_TRUE(SameItem(b.GetAnnoItem(1), a.GetAnnoItem(0)));
}

TEST_F(ChartFiles, EmptyListAndDamagedCounts)
{
    a.SaveData(Path("empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.bin"), 104u);
    b.MoveTo(1.0, 1.0);
    EXPECT_EQ(b.LoadData(Path("empty.bin"), false), 0);
    EXPECT_EQ(b.NumItems(), 0);
    // A header that promises more records than the file holds.
    std::string bytes = ReadAllBytes((dir / "empty.bin").string());
    // The number of records sits at offset 88 of the header. A million are promised and none
    // follow, so the load is refused and the item drawn before it stays.
    const Integer many = 1000000;
    std::memcpy(bytes.data() + 88, &many, 4);
    std::ofstream(dir / "bad.bin", std::ios::binary) << bytes;
    b.MoveTo(1.0, 1.0);
    EXPECT_EQ(b.LoadData(Path("bad.bin"), false), -1);
    EXPECT_EQ(b.NumItems(), 1);
}

TEST_F(ChartFiles, RecordsHoldingMoreThanTheirFieldsAreRefusedAndChangeNothing)
{
    // Header then one text record: its 15-byte text at 70 after the length byte, its
    // transparency flag at 68.
    a.Text(1.0, 1.0, 10, "text");
    a.SaveData(Path("text.bin"));
    const std::string saved = ReadAllBytes((dir / "text.bin").string());
    struct Case { size_t at; char byte; Integer result; };
    const Case cases[] = {
        {70, '\x8c', -2},        // the header's marker claims 140 bytes
        {104 + 70, '\x10', -1},  // the text claims 16 bytes
        {104 + 70, '\xff', -1},
        {104 + 68, '\x02', -1},  // a flag that is neither true nor false
    };
    // Each case starts from the undamaged bytes, so exactly one byte is wrong. It loads without
    // appending: if the list were emptied before the record is checked, the item drawn here would
    // be lost.
    for (const Case& c : cases) {
        std::string bytes = saved;
        bytes[c.at] = c.byte;
        std::ofstream(dir / "bad.bin", std::ios::binary) << bytes;
        TDIzure chart{nullptr};
        chart.MoveTo(1.0, 1.0);
        EXPECT_EQ(chart.LoadData(Path("bad.bin"), false), c.result) << c.at;
        EXPECT_EQ(chart.NumItems(), 1) << c.at;
    }
}

TEST_F(ChartFiles, RecordsOfNoKindOrLayerAreRefusedAndChangeNothing)
{
    // Header then one mark: its kind byte at 61, its layer at 64.
    a.MarkAt(1.0, 1.0, 0);
    a.SaveData(Path("mark.bin"));
    a.SetAnnoMode(true);
    a.MarkAt(1.0, 1.0, 0);
    a.SaveAnno(Path("anno.bin"));
    struct Case { const char* file; size_t at; Integer value; size_t size; };
    // One-byte values replace the kind, four-byte ones the layer, which must be 1 to 16. The
    // anno.bin cases show that LoadAnno checks the same two fields.
    const Case cases[] = {
        {"mark.bin", 104 + 61, 24, 1}, {"mark.bin", 104 + 61, 192, 1}, {"mark.bin", 104 + 61, 255, 1},
        {"mark.bin", 104 + 64, 0, 4},  {"mark.bin", 104 + 64, 17, 4},  {"mark.bin", 104 + 64, -1, 4},
        {"mark.bin", 104 + 64, 100000000, 4}, {"anno.bin", 104 + 61, 192, 1}, {"anno.bin", 104 + 64, 17, 4},
    };
    for (const Case& c : cases) {
        std::string bytes = ReadAllBytes((dir / c.file).string());
        // Copies the first bytes of the value; for size 1 that is its low byte on a little-endian
        // machine, 0xC0 for 192.
        std::memcpy(bytes.data() + c.at, &c.value, c.size);
        std::ofstream(dir / "bad.bin", std::ios::binary) << bytes;
        TDIzure chart{nullptr};
        chart.MoveTo(1.0, 1.0);
        chart.SetAnnoMode(true);
        chart.MoveTo(1.0, 1.0);
        const bool anno = std::string(c.file) == "anno.bin";
        EXPECT_EQ(anno ? chart.LoadAnno(Path("bad.bin"), false) : chart.LoadData(Path("bad.bin"), false), -1)
            << c.at << " " << c.value;
        EXPECT_EQ(chart.NumItems(), 1) << c.at << " " << c.value;
        EXPECT_EQ(chart.NumAnnos(), 1) << c.at << " " << c.value;
        // One, although both lists hold a MoveTo: GetItemCount counts the data items only.
        EXPECT_EQ(chart.GetItemCount(tkMoveTo), 1) << c.at << " " << c.value;
        EXPECT_EQ(chart.GetItemCount(tkMarkAt), 0) << c.at << " " << c.value;
        for (Integer cls = 0; cls < 256; ++cls) ASSERT_TRUE(chart.GetClassVisib(Byte(cls))) << c.value;
    }
}

TEST_F(ChartFiles, ListingDescribesEveryItem)
{
    a.MarkAt(1.5, 2.0, 4);
    a.Arc(0.0, 0.0, 2.0, 1.0, 0.5, -1.0);
    a.SaveDataASC(Path("list.txt"));
    const std::string text = ReadAllBytes((dir / "list.txt").string());
    EXPECT_NE(text.find("\r\n------ item 0 ------\r\n  elemtype: tkMarkAt\r\n startpnt: [1.5000/2.0000]\r\n endpoint: [0.0000/0.0000]\r\n      tag: 00000000"), std::string::npos);
    EXPECT_NE(text.find(" marktype: 4"), std::string::npos);
    EXPECT_NE(text.find("------ item 1 ------"), std::string::npos);
    // The two angles are written in different forms, 0.5 with an exponent and -1 without, and the
    // listing has to keep both.
    EXPECT_NE(text.find("   angles: 5.0000000E-01 -1.0000000\r\n"), std::string::npos);
}

// ---------------------------------------------------------------- queries

class ChartQueries : public ::testing::Test {
protected:
    // Builds the list the tests address by index: 0 is a mark at (1, 1) with tag 1 and class 0; 1
    // is a line from (2, 2) to (8, 9) and 2 a mark at (5, 5), both with tag 2 and class 3; 3 is a
    // MoveTo to (4, 4) with tag 2 and class 0.
    void SetUp() override
    {
        c.SetBounds(0, 0, 280, 200);
        c.SetRange(1, 0, 0, 10, 10);
        c.SetDataTag(1);
        c.MarkAt(1.0, 1.0, 0);
        c.SetDataTag(2);
        c.SetClassDefault(3);
        c.Line(2.0, 2.0, 8.0, 9.0);
        c.MarkAt(5.0, 5.0, 0);
        c.SetClassDefault(0);
        c.MoveTo(4.0, 4.0);
    }
    TDIzure c{nullptr};
};

TEST_F(ChartQueries, Searches)
{
    // The arguments are the first index, a tag with its mask, a class and a kind. Mask 0 accepts
    // any tag and class 255 any class, so this search stops at item 1, the first with tag 2.
    EXPECT_EQ(c.SearchDataItem(0, 2, 0xFF, 255, tkEverything), 1);
    EXPECT_EQ(c.SearchDataItem(1, 0, 0, 255, tkMarkAt), 2);
    EXPECT_EQ(c.SearchDataItem(3, 0, 0, 255, tkMarkAt), -1);
    EXPECT_EQ(c.SearchDataItem(-1, 0, 0, 255, tkEverything), -1);
    EXPECT_EQ(c.SearchDataItem(0, 0, 0, 3, tkNotMoveTo), 1);
    EXPECT_EQ(c.SearchDataItem(3, 0, 0, 255, tkNotMoveTo), -1);
    // The items all lie on layer 1, which is bit 1 of the result: 1 << 1 = 2.
    EXPECT_EQ(c.FindUsedLayers(), 2u);
}

TEST_F(ChartQueries, NearestItems)
{
    double d = 0;
    EXPECT_EQ(c.FindNearestItemReal(4.5, 4.5, tkMarkAt, 255, d), 2);
    EXPECT_NEAR(d, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(c.FindNearestItemReal(4.5, 4.5, tkNone, 255, d), -1);
    EXPECT_EQ(d, std::sqrt(1.7e308));
    EXPECT_EQ(c.FindNearestItemAlongAxis(5.0, atYAxis, tkEverything, 255, d), 2);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(c.FindNearestItemAlongAxis(5.0, atZAxis, tkEverything, 255, d), -1);
    EXPECT_EQ(c.FindNearestItemScreen(1.0, 1.2, tkEverything, 255, d), 0);
}

TEST_F(ChartQueries, ExtentMarkingScalingAndColours)
{
    double x0, y0, x1, y1;
    c.FindMinMax(1, 0, 0, 10, 10, x0, y0, x1, y1);
    EXPECT_EQ(x0, 1);
    EXPECT_EQ(y1, 9);
    // No item lies in this window, so the ends keep their starting values. A low end above the
    // high one tells an empty result from a real one.
    c.FindMinMax(1, 20, 20, 30, 30, x0, y0, x1, y1);
    EXPECT_EQ(x0, 1.7e308);
    EXPECT_EQ(x1, -1.7e308);
    // The corners may come reversed: (6, 6) to (0, 0) still holds both marks, which get class 9.
    EXPECT_EQ(c.MarkItemsInWindow(6, 6, 0, 0, tkMarkAt, 9), 2);
    EXPECT_EQ(c.GetChartItem(2).ItemClass, 9);
    EXPECT_EQ(c.MarkItemsInWindow(0, 0, 6, 6, tkMarkAt, 255), 0);
    // Item 1 is now the one item of class 3, since item 2 has become class 9. Its x values become
    // 2 * 2 + 1 = 5 and 8 * 2 + 1 = 17.
    c.ScaleSelectedItems(2, 1, 1, 0, 3);
    EXPECT_EQ(c.GetChartItem(1).x, 5);
    EXPECT_EQ(c.GetChartItem(1).x2, 17);
    c.NewColorOfClassItems(clGreen, 9);
    EXPECT_EQ(c.GetChartItem(0).Color, clGreen);
    EXPECT_NE(c.GetChartItem(1).Color, clGreen);
}

TEST_F(ChartQueries, NearestAnnotationByItsDrawnShape)
{
    c.SetAnnoMode(true);
    c.MoveTo(0, 0);                        // never hit
    c.Line(0, 0, 100, 0);                  // pixels from the data area's corner
    c.Rectangle(2.0, 2.0, 4.0, 4.0);       // world
    c.CursorVert(8.0);
    double d = 0;
    // World (3, 3) lies inside the rectangle.
    EXPECT_EQ(c.FindNearestAnnoElem(3.0, 3.0, tkEverything, 255, false, d), 2);
    EXPECT_EQ(d, 0);
    // Five pixels below the pixel line.
    double mx, my;
    // The pixel line runs along the top of the data area, 100 pixels to the right from its corner.
    // This point is 50 pixels along and 5 below, so the distance is 5.
    c.M2R(1, c.MarginLeft() + 50, c.MarginTop() + 5, mx, my);
    EXPECT_EQ(c.FindNearestAnnoElem(mx, my, tkEverything, 255, false, d), 1);
    EXPECT_NEAR(d, 5, 1e-9);
    EXPECT_EQ(c.FindNearestAnnoElem(7.9, 9.0, tkCursorVert, 255, false, d), 3);
    EXPECT_EQ(c.FindNearestAnnoElem(3.0, 3.0, tkNone, 255, false, d), -1);
}

TEST_F(ChartQueries, ItemsOfNoKindOrLayerPutInByIndexAreSkippedAndRemovedSafely)
{
    // Items 1 and 2 are replaced by records no drawing call makes.
    TrcChartItem noKind = c.GetChartItem(1), farLayer = c.GetChartItem(2);
    noKind.ItemKind = TrcItem(192);
    noKind.ItemClass = 7;
    farLayer.Layer = 100000000;
    // SetChartItem stores a record without refusing its kind or layer and without adjusting the
    // counters, which is how such items get into the list.
    c.SetChartItem(1, noKind);
    c.SetChartItem(2, farLayer);
    EXPECT_EQ(c.GetItemCount(TrcItem(192)), 0);
    double d = 0;
    // With true, items 1 and 2 are passed over and the MoveTo at (4, 4) is nearest. With false,
    // below, item 2 is found although its layer does not exist.
    EXPECT_EQ(c.FindNearestItemReal(5.0, 5.0, tkEverything, 255, true, d), 3);
    EXPECT_EQ(c.FindNearestItemScreen(5.0, 5.0, tkEverything, 255, true, d), 3);
    EXPECT_EQ(c.FindNearestItemAlongAxis(5.0, atXAxis, tkEverything, 255, true, d), 3);
    EXPECT_EQ(c.FindNearestItemReal(5.0, 5.0, tkEverything, 255, false, d), 2);

    // Removing them leaves every counter but their own and every class visible.
    const Integer marks = c.GetItemCount(tkMarkAt), moves = c.GetItemCount(tkMoveTo);
    c.RemoveItem(1);
    EXPECT_EQ(c.NumItems(), 3);
    // The other two ways to remove an item meet the same record: by class, then as the last item.
    // The list shrinks from four items to three, two and one.
    c.SetChartItem(0, noKind);
    EXPECT_EQ(c.RemoveItemsByClass(noKind.ItemClass), 1);
    c.SetChartItem(c.NumItems() - 1, noKind);
    c.RemoveLastItem();
    EXPECT_EQ(c.NumItems(), 1);
    EXPECT_EQ(c.GetItemCount(tkMarkAt), marks);
    EXPECT_EQ(c.GetItemCount(tkMoveTo), moves);
    for (Integer cls = 0; cls < 256; ++cls) EXPECT_TRUE(c.GetClassVisib(Byte(cls))) << cls;

    // Such a record cannot replace an item with its counters either.
    c.SetItemParams(0, noKind);
    EXPECT_EQ(c.GetChartItem(0).Layer, farLayer.Layer);
    EXPECT_EQ(c.GetItemCount(tkMarkAt), marks);
}

TEST_F(ChartQueries, FarOutItemsAreFarInPixelsToo)
{
    // Points at the ends of the double range lie at the ends of the pixel range, and the
    // distances to them do not wrap round.
    c.MarkAt(-1e300, 5.0, 0);   // item 4
    c.MarkAt(1e300, -1e300, 0);
    double d = 0;
    // One unit is 210 / 10 = 21 pixels wide, so item 2 is about 4 pixels away. A far mark could
    // only seem nearer if its pixel difference wrapped round.
    EXPECT_EQ(c.FindNearestItemScreen(4.8, 5.0, tkMarkAt, 255, d), 2);
    EXPECT_LT(d, 10);
    EXPECT_EQ(c.FindNearestItemScreen(-1e300, 5.0, tkMarkAt, 255, d), 4);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(c.FindNearestItemAlongAxis(4.8, atXAxis, tkMarkAt, 255, d), 2);
    EXPECT_EQ(c.FindNearestItemAlongAxis(1e300, atXAxis, tkMarkAt, 255, d), 5);
    EXPECT_EQ(d, 0);
    // Items 2 and 4 both lie at y = 5; the earlier one wins the tie.
    EXPECT_EQ(c.FindNearestItemAlongAxis(1e300, atYAxis, tkMarkAt, 255, d), 2);

    // Annotations: a right-aligned text far to the left, a text with a huge pixel offset, a
    // pixel rectangle of the largest half sizes, and a mark close to the mouse.
    c.SetAnnoMode(true);
    c.SetTextAlignment(taRightJustify);
    c.Text(-1e300, 5.0, 10, "far");
    c.SetTextAlignment(taCenter);
    c.Text(1e300, 5.0, 10, "far too");
    c.MarkAt(5.2, 5.0, 0);
    TrcChartItem box = c.GetAnnoItem(2);
    box.ItemKind = tkRectRelPix;
    box.x = -1e300;
    box.Param1 = box.Param2 = 2147483647;
    // Makes room at index 3; the next line replaces this mark by the box.
    c.MarkAt(5.2, 5.0, 0);
    c.SetAnnoItem(3, box);
    EXPECT_EQ(c.FindNearestAnnoElem(5.0, 5.0, tkEverything, 255, true, d), 2);
    EXPECT_GT(d, 0);
    EXPECT_LT(d, 10);
}

TEST_F(ChartQueries, AnnotationCountsAndCopies)
{
    TDIzure src{nullptr};
    src.SetAnnoMode(true);
    src.SetClassDefault(2);
    for (int i = 0; i < 3; ++i) src.MarkAt(i, i, 0);
    src.SetClassDefault(5);
    src.Text(1, 1, 10, "a long annotation text");
    // Class 2 is named twice, so its three items count twice.
    EXPECT_EQ(src.CountAnnoByClass({2, 2}), 6);
    EXPECT_EQ(src.CountAnnos(0, 0, 255, tkText), 1);
    c.CopyAnnoFrom(&src, {}, false);
    ASSERT_EQ(c.NumAnnos(), 4);
    EXPECT_EQ(c.GetAnnoLongText(3), "a long annotation text");
    c.CopyAnnoFrom(&src, {5}, true);
    EXPECT_EQ(c.NumAnnos(), 5);
    // The text copied first holds slot 1 already, so the appended copy gets slot 2.
    EXPECT_EQ(c.GetAnnoItem(4).LWid, 2);
}

}  // namespace
