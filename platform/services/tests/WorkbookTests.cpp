#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "platform/rtl/SysFormat.h"
#include "platform/rtl/tests/ShownNames.h"
#include "platform/rtl/tests/TempFolder.h"
#include "platform/services/Workbook.h"
#include "platform/services/tests/XlsxReadBack.h"

namespace {

// A 4 x 4 sheet whose cells hold their own address in lower case ("b3").
TWorkbook Grid()
{
    std::string text = "sheet Grid\nstyle head bold\n";
    for (int row = 1; row <= 4; ++row)
        for (char col = 'A'; col <= 'D'; ++col) {
            const std::string address = std::string(1, col) + std::to_string(row);
            text += "cell " + address + (row == 1 ? " head" : " plain") + " \"" + char(col + 32) +
                    std::to_string(row) + "\"\n";
        }
    TWorkbook book;
    book.ReadTemplate(text, "grid");
    return book;
}

// The sheet's first rows and columns as text: one line per row, ".." for a blank cell.
std::string Picture(const TWorkbook& book, int rows, int cols)
{
    std::string picture;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            const TCellValue v = book.Value(row, col);
            const std::string text = v.Kind == TCellValue::cvEmpty  ? std::string("..")
                                     : v.Kind == TCellValue::cvText ? v.Text.ToUtf8()
                                                                    : FloatToStr(v.Number, TFormatSettings::English()).ToUtf8();
            picture += (col > 1 ? " " : "") + text;
        }
        picture += "\n";
    }
    return picture;
}

// A workbook of 1500 rows of five numbers: its sheet's part is about 75 KB before it is packed.
TWorkbook LargeBook()
{
    TVariantArray values(1, 1500, 1, 5);
    for (int row = 1; row <= 1500; ++row)
        for (int col = 1; col <= 5; ++col) values(row, col) = row * 1.25 + col;
    TWorkbook book;
    book.SetValues("A1:E1500", values);
    return book;
}

// A package of stored members, laid out as any zip writer lays it: each member's local header
// and bytes, then the central directory and its end; fields are little-endian, of 2 or 4 bytes.
std::string StoredPackage(const std::vector<std::pair<std::string, std::string>>& members)
{
    const auto put = [](std::string& out, std::initializer_list<std::pair<size_t, int>> fields) {
        for (const auto& [value, bytes] : fields)
            for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    std::string package, directory;
    for (const auto& [name, text] : members) {
        const size_t crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
        // its directory entry: signature, versions, flags, method (stored), time and date,
        // checksum, sizes, lengths of name, extra and comment, disk, attributes, header's offset
        put(directory, {{0x02014b50, 4}, {20, 2}, {20, 2}, {0, 2}, {0, 2}, {0, 4}, {crc, 4}, {text.size(), 4},
                        {text.size(), 4}, {name.size(), 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 4}, {package.size(), 4}});
        directory += name;
        // its local header: signature, version, flags, method, time and date, checksum, sizes,
        // lengths of name and extra
        put(package, {{0x04034b50, 4}, {20, 2}, {0, 2}, {0, 2}, {0, 4}, {crc, 4}, {text.size(), 4}, {text.size(), 4},
                      {name.size(), 2}, {0, 2}});
        package += name + text;
    }
    const size_t at = package.size();
    package += directory;
    put(package, {{0x06054b50, 4}, {0, 2}, {0, 2}, {members.size(), 2}, {members.size(), 2}, {directory.size(), 4}, {at, 4}, {0, 2}});
    return package;
}

// The texts of a written package as the format reads them (xlsxtexts.py): "string" and each
// shared string, "note\tB2" and each comment, the texts as their UTF-16 units; none when the
// reader failed (a part that is no well-formed XML).
std::vector<std::pair<std::string, std::u16string>> XlsxTexts(const std::string& file)
{
    std::vector<std::pair<std::string, std::u16string>> texts;
    FILE* pipe = popen(("/usr/bin/python3 '" XLSX_TEXTS "' '" + file + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return texts;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (pclose(pipe) != 0) return {};
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.rfind('\t');
        std::u16string units;
        for (size_t i = tab + 1; i + 4 <= line.size(); i += 4)
            units += static_cast<char16_t>(std::stoi(line.substr(i + 2, 2) + line.substr(i, 2), nullptr, 16));
        texts.emplace_back(line.substr(0, tab), units);
    }
    return texts;
}

}  // namespace

// Every text reaches the workbook whole and as written: a NUL, the other controls, a carriage
// return, U+FFFE and a byte that is no UTF-8 are written as the format's escapes, and a text that
// spells such an escape has its underscore escaped, so that it is not read as the character.
TEST(WorkbookTests, TextsReachTheWorkbookWholeAndAsWritten)
{
    TempFolder folder;
    const std::u16string texts[] = {
        std::u16string(u"Dam\0title", 9),
        u"_x0041_ and _x00e9_",
        u"a\x01" u"b\x1F" u"c\tcr\r\nlf",
        u"\u0081\u008D\u008F\u0090\u009D \u00FF",
        u"_x004 _x_ __x0041__",
        std::u16string{u'\uFFFE', u' ', EscapedByte(0xC9), char16_t(0xD800)},
    };
    TWorkbook book;
    book.ReadTemplate("note B1 \"see \x01 _x0041_\"\n", "t");
    for (size_t i = 0; i < std::size(texts); ++i) book.SetValue("A" + std::to_string(i + 1), String(texts[i]));
    const std::string file = folder / "texts.xlsx";
    book.SaveAs(file);

    std::vector<std::pair<std::string, std::u16string>> expected;
    for (const std::u16string& text : texts) expected.emplace_back("string", text);
    expected.emplace_back("note\tB1", u"see \x01 _x0041_");
    EXPECT_EQ(XlsxTexts(file), expected);
    // A reader that knows only the underscore's escape reads the text that spells an escape as written.
    const TXlsxReadBack back = ReadXlsxBack(XLSX_DUMP, file);
    ASSERT_TRUE(back.Read);
    EXPECT_EQ(back["A2"], "s:_x0041_ and _x00e9_");
}

TEST(WorkbookTests, AddressesNameBlocksAndColumnsAreLettered)
{
    struct Case {
        const char* address;
        TCellRange range;
    };
    const Case cases[] = {
        {"A1", {1, 1, 1, 1}},       {"e12:l13", {5, 12, 12, 13}}, {"AA48", {27, 48, 27, 48}},
        {"M12:E10", {5, 10, 13, 12}}, {" O8:AA81 ", {15, 8, 27, 81}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCellRange(c.address), c.range) << c.address;
    for (const char* bad : {"", "A", "12", "A0", "A1:", "A1:B", "1A", "A1-B2", "XFE1"})
        EXPECT_THROW(ParseCellRange(bad), EWorkbookError) << bad;
    EXPECT_EQ(ColumnLetters(1), "A");
    EXPECT_EQ(ColumnLetters(26), "Z");
    EXPECT_EQ(ColumnLetters(27), "AA");
    EXPECT_EQ(ColumnLetters(53), "BA");
}

TEST(WorkbookTests, InsertAndDeleteMoveOnlyTheCellsOfTheBlocksColumns)
{
    TWorkbook book = Grid();
    book.Insert("B2:C3");
    EXPECT_EQ(Picture(book, 6, 4),
              "a1 b1 c1 d1\n"
              "a2 .. .. d2\n"
              "a3 .. .. d3\n"
              "a4 b2 c2 d4\n"
              ".. b3 c3 ..\n"
              ".. b4 c4 ..\n");
    // The inserted cells take the style of the cells above them.
    EXPECT_TRUE(book.StyleOf(2, 2).Bold);
    EXPECT_TRUE(book.StyleOf(3, 3).Bold);
    EXPECT_FALSE(book.StyleOf(2, 1).Bold);

    book = Grid();
    book.Delete("b2:c2", TWorkbook::dsUp);
    EXPECT_EQ(Picture(book, 4, 4),
              "a1 b1 c1 d1\n"
              "a2 b3 c3 d2\n"
              "a3 b4 c4 d3\n"
              "a4 .. .. d4\n");

    book = Grid();
    book.Delete("B2:B3", TWorkbook::dsLeft);
    EXPECT_EQ(Picture(book, 4, 4),
              "a1 b1 c1 d1\n"
              "a2 c2 d2 ..\n"
              "a3 c3 d3 ..\n"
              "a4 b4 c4 d4\n");
}

TEST(WorkbookTests, CutMovesValuesStylesAndMergesAndEmptiesTheSource)
{
    TWorkbook book = Grid();
    book.MergeRows("C1:D1");
    book.Cut("C1:D2", "A3:B4");
    EXPECT_EQ(Picture(book, 4, 4),
              "a1 b1 .. ..\n"
              "a2 b2 .. ..\n"
              "c1 .. c3 d3\n"
              "c2 d2 c4 d4\n");
    EXPECT_TRUE(book.StyleOf(3, 1).Bold);
    ASSERT_EQ(book.Merges().size(), 1u);
    EXPECT_EQ(book.Merges()[0], (TCellRange{1, 3, 2, 3}));
}

TEST(WorkbookTests, MergesFollowTheirCellsAndDieWithThem)
{
    TWorkbook book = Grid();
    book.MergeRows("B2:C3");  // two merges, one per row; each keeps its first value
    EXPECT_EQ(Picture(book, 3, 4), "a1 b1 c1 d1\na2 b2 .. d2\na3 b3 .. d3\n");
    ASSERT_EQ(book.Merges().size(), 2u);
    book.Insert("B1:C1");
    EXPECT_EQ(book.Merges()[0], (TCellRange{2, 3, 3, 3}));
    EXPECT_EQ(book.Merges()[1], (TCellRange{2, 4, 3, 4}));
    book.Delete("B3:C3", TWorkbook::dsUp);
    ASSERT_EQ(book.Merges().size(), 1u);
    EXPECT_EQ(book.Merges()[0], (TCellRange{2, 3, 3, 3}));
}

TEST(WorkbookTests, BlocksTakeTheTopLeftPartOfALargerArray)
{
    TWorkbook book = Grid();
    TVariantArray a(0, 2, 1, 3);
    a(0, 1) = "x";
    a(0, 2) = 1.5;
    a(1, 1) = 7;
    a(1, 2) = "";  // an empty text blanks the cell
    a(2, 3) = "never";
    book.SetValues("B2:C3", a);
    EXPECT_EQ(Picture(book, 4, 4), "a1 b1 c1 d1\na2 x 1.5 d2\na3 7 .. d3\na4 b4 c4 d4\n");
    EXPECT_EQ(book.Value("C2"), TCellValue(1.5));
    EXPECT_EQ(book.Value("B3"), TCellValue(7));
    EXPECT_THROW(a(3, 1), EWorkbookError);
}

TEST(WorkbookTests, RowHeightsAreSetByRangeAndFittedToTheLargestFont)
{
    TWorkbook book;
    book.ReadTemplate("style big size=14\nstyle small size=8\n"
                      "cell A1 big \"Title\"\ncell B1 small \"x\"\ncell A2 small \"one\"\nheight 3:4 30\n",
                      "rows");
    EXPECT_DOUBLE_EQ(book.RowHeight(3), 30);
    EXPECT_DOUBLE_EQ(book.RowHeight(5), 12.75);
    book.SetRowHeight("1:2", 20.25);
    book.SetRowHeight("4", 15.75);
    EXPECT_DOUBLE_EQ(book.RowHeight(2), 20.25);
    EXPECT_DOUBLE_EQ(book.RowHeight(4), 15.75);
    book.AutoFitRow(1);  // 14 points: 18 points high, as the spreadsheet fits Arial
    book.AutoFitRow(3);  // empty: the standard height
    EXPECT_DOUBLE_EQ(book.RowHeight(1), 18);
    EXPECT_DOUBLE_EQ(book.RowHeight(3), 12.75);
    for (const char* bad : {"", "0", "3:2", "a:b"}) EXPECT_THROW(book.SetRowHeight(bad, 10), EWorkbookError) << bad;

    // A wrapping cell 10 wide takes 10 characters a line; over a merged pair, 20.
    book.ReadTemplate("width A:B 10\nstyle wrap wrap\ncell A1 wrap \"twenty-five characters ok\"\n"
                      "cell A2:B2 wrap \"twenty-five characters ok\"\nmerge A2:B2\n",
                      "wrap");
    book.AutoFitRow(1);
    book.AutoFitRow(2);
    EXPECT_DOUBLE_EQ(book.RowHeight(1), 3 * 12.75);
    EXPECT_DOUBLE_EQ(book.RowHeight(2), 2 * 12.75);
}

TEST(WorkbookTests, TemplateErrorsNameTheFileAndLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"sheet A\nbogus 1\n", "Workbook template t, line 2: cannot read \"bogus\" with 1 words"},
        {"cell A1 nostyle\n", "Workbook template t, line 1: unknown style \"nostyle\""},
        {"cell A1 plain 1.2.3\n", "Workbook template t, line 1: \"1.2.3\" is no number"},
        {"cell Q plain 1\n", "Workbook template t, line 1: \"Q\" is no cell address"},
        {"# fine\ncell A1 plain \"open\n", "Workbook template t, line 2: unterminated text"},
    };
    for (const Case& c : cases) {
        TWorkbook book;
        try {
            book.ReadTemplate(c.text, "t");
            ADD_FAILURE() << c.text;
        } catch (const EWorkbookError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    TWorkbook book;
    EXPECT_THROW(book.OpenTemplate("/nonexistent/Input.tpl"), EWorkbookError);
    // a template's name as it is shown, whatever it holds
    for (const TShownName& n : ShownNames) {
        try {
            book.ReadTemplate("bogus 1\n", String(n.Name));
            ADD_FAILURE() << n.Shown;
        } catch (const EWorkbookError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Workbook template " + n.Shown + ", line 1: cannot read \"bogus\" with 1 words");
        }
        try {
            book.OpenTemplate(String("/nonexistent/" + n.Name));
            ADD_FAILURE() << n.Shown;
        } catch (const EWorkbookError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Cannot open the workbook template \"/nonexistent/" + n.Shown + "\"");
        }
    }
}

TEST(WorkbookTests, WrittenFileReadsBackWithEveryValueInItsCell)
{
    TempFolder folder;
    TWorkbook book;
    book.ReadTemplate("sheet \"Model data\"\nstyle date format=\"dd/mm/yyyy\"\nstyle num format=\"0.00\" border\n"
                      "cell A1 plain \"Title\"\ncell B1 plain \"replaced\"\ncell C3 num\ncell D4 plain \"l\u00e9gende \"\"q\"\"\"\n"
                      "height 6 20.25\n",
                      "t");
    book.SetValue("B1", "");
    book.SetValue("A2", 2.5);
    book.SetValue("B2", 42);
    book.SetValue("C2", TCellValue::Date(45352));  // 1 March 2024
    book.SetValue("C3", -1e-7);
    book.SetValue("A5", "Base");
    book.SetValue("B5", "text");
    book.MergeRows("B5:D5");
    book.SetRowHeight("7", 15.75);
    const std::string file = folder / "out.xlsx";
    book.SaveAs(file);

    const TXlsxReadBack back = ReadXlsxBack(XLSX_DUMP, file);
    ASSERT_TRUE(back.Read);
    EXPECT_EQ(back.Sheet, "Model data");
    EXPECT_EQ(back["A1"], "s:Title");
    EXPECT_EQ(back["B1"], "");
    EXPECT_EQ(back["A2"], "n:2.5");
    EXPECT_EQ(back["B2"], "n:42.0");
    EXPECT_EQ(back["C2"], "d:2024-03-01T00:00:00");
    EXPECT_EQ(back["C3"], "n:-1e-07");
    EXPECT_EQ(back["D4"], "s:l\u00e9gende \"q\"");
    EXPECT_EQ(back["A5"], "s:Base");
    EXPECT_EQ(back["B5"], "s:text");
    EXPECT_EQ(back.Merges, (std::set<std::string>{"B5:D5"}));
    EXPECT_EQ(back.Heights, (std::map<int, double>{{6, 20.25}, {7, 15.75}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A number with a format of its own keeps its full value; its cell takes the format and keeps its
// border, and the cells around it keep the style's format.
TEST(WorkbookTests, ANumberWithItsOwnFormatKeepsItsValueAndTheCellsStyle)
{
    TempFolder folder;
    TWorkbook book;
    book.ReadTemplate("style num format=\"0.00\" border\ncell B2:C3 num\n", "t");
    const String marked = "0.0000\" (fails)\"";
    book.SetValue("B2", TCellValue::Formatted(0.987654321, marked));
    TVariantArray row(1, 1, 1, 2);
    row(1, 1) = TCellValue::Formatted(-1234.5678, marked);
    row(1, 2) = 2.5;
    book.SetValues("B3:C3", row);
    for (const char* address : {"B2", "B3"}) {
        const TCellRange r = ParseCellRange(address);
        EXPECT_EQ(book.StyleOf(r.Row1, r.Col1).NumFormat, marked) << address;
        EXPECT_TRUE(book.StyleOf(r.Row1, r.Col1).Border) << address;
        EXPECT_EQ(book.Value(r.Row1, r.Col1).Kind, TCellValue::cvNumber) << address;
    }
    EXPECT_EQ(book.StyleOf(2, 3).NumFormat, "0.00");
    EXPECT_EQ(book.StyleOf(3, 3).NumFormat, "0.00");
    const std::string file = folder / "out.xlsx";
    book.SaveAs(file);

    const TXlsxReadBack back = ReadXlsxBack(XLSX_DUMP, file);
    ASSERT_TRUE(back.Read);
    EXPECT_EQ(back["B2"], "n:0.987654321");
    EXPECT_EQ(back["B3"], "n:-1234.5678");
    EXPECT_EQ(back["C3"], "n:2.5");
    EXPECT_EQ(back.Formats, (std::map<std::string, std::string>{
                                {"B2", "0.0000\" (fails)\""}, {"B3", "0.0000\" (fails)\""}, {"C3", "0.00"}}));
}

// A note of the template stays on its cell, also when the cell's statement follows it, moves with
// the cell and goes with it, and is written as the cell's comment.
TEST(WorkbookTests, NotesMoveWithTheirCellsAndAreWrittenAsComments)
{
    TempFolder folder;
    TWorkbook book;
    book.ReadTemplate("style arm center\nnote B2 \"along the joint\"\ncell B2 arm \"x\"\nnote C3 \"gone\"\n", "t");
    EXPECT_EQ(book.Note(2, 2), "along the joint");
    book.Insert("A1:C2");
    book.Delete("C5", TWorkbook::dsUp);
    EXPECT_EQ(book.Note(2, 2), "");
    EXPECT_EQ(book.Note(4, 2), "along the joint");
    EXPECT_EQ(book.Value(4, 2), TCellValue("x"));
    const std::string file = folder / "out.xlsx";
    book.SaveAs(file);

    const TXlsxReadBack back = ReadXlsxBack(XLSX_DUMP, file);
    ASSERT_TRUE(back.Read);
    EXPECT_EQ(back["B4"], "s:x");
    EXPECT_EQ(back.Notes, (std::map<std::string, std::string>{{"B4", "along the joint"}}));

    TWorkbook refused;
    try {
        refused.ReadTemplate("note B2 plain\n", "t");
        ADD_FAILURE();
    } catch (const EWorkbookError& e) {
        EXPECT_EQ(e.Message(), "Workbook template t, line 1: a note is a \"text\"");
    }
}

// A workbook that cannot be written leaves the file there as it was and nothing beside it, and
// says why in the system's words: a folder where the file should go, a folder that does not
// exist, a full disk. One written over a file with a second name is seen by both names.
TEST(WorkbookTests, AFailedWriteLeavesThePreviousFileAndSaysWhy)
{
    TempFolder folder;
    TWorkbook book = Grid();
    const std::string blocked = folder.Folder("Results.xlsx");
    std::filesystem::create_directories(blocked + "/inside");
    const SmallFileSystem disk(64);
    const bool full = !disk.Path().empty();
    if (full) {
        WriteAllBytes(disk / "Results.xlsx", "previous");
        disk.Fill();
    }
    const struct {
        std::string Place;
        const char* Reason;
    } cases[] = {{blocked, "Is a directory"},
                 {folder / "missing/Results.xlsx", "No such file or directory"},
                 {full ? disk / "Results.xlsx" : blocked, full ? "No space left on device" : "Is a directory"}};
    for (const auto& c : cases) {
        try {
            book.SaveAs(c.Place);
            ADD_FAILURE() << c.Place;
        } catch (const EWorkbookError& e) {
            EXPECT_EQ(e.Message(), "Cannot write the workbook \"" + c.Place + "\": " + c.Reason);
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"Results.xlsx", "inside"}));
    if (full) {
        EXPECT_EQ(ReadAllBytes(disk / "Results.xlsx"), "previous");
    }

    WriteAllBytes(folder / "Loads.xlsx", "previous");
    std::filesystem::create_hard_link(folder / "Loads.xlsx", folder / "second name.xlsx");
    book.SaveAs(folder / "second name.xlsx");
    EXPECT_EQ(ReadAllBytes(folder / "Loads.xlsx").substr(0, 2), "PK");   // a zip package

    // Written in place where the disk fails from the cut of its end on, the previous bytes not put
    // back either: the message says where they are kept.
    const DiskFailingFrom failing("ftruncate");
    try {
        book.SaveAs(folder / "Loads.xlsx");
        ADD_FAILURE() << "saved";
    } catch (const EWorkbookError& e) {
        EXPECT_TRUE(e.Message().ToUtf8().starts_with("Cannot write the workbook \"" + folder / "Loads.xlsx" +
                                                     "\": Input/output error. The file may be damaged: its previous "
                                                     "content is kept in " + folder.Path() + "/.dorvane-rollback-"))
            << e.Message().ToUtf8();
    }
}

// A package is used only when it reads back whole: a package cut short, a member whose bytes or
// checksum or size are not its directory's, and a part cut short though packed with its own
// checksum (as the library packs a part it could not write whole) are refused.
TEST(WorkbookTests, APackageIsUsedOnlyWhenItReadsBackWhole)
{
    TempFolder folder;
    Grid().SaveAs(folder / "Grid.xlsx");
    const std::string written = ReadAllBytes(folder / "Grid.xlsx");
    ASSERT_TRUE(XlsxPackageIsWhole(written));
    const size_t directory = written.find("PK\1\2");
    // after the first local header and its name
    const size_t firstData = 30 + static_cast<unsigned char>(written[26]) + static_cast<unsigned char>(written[28]);
    const auto changed = [&](size_t at) {
        std::string bytes = written;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
        return bytes;
    };
    const std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1.5</v></c></row></sheetData></worksheet>";
    const std::string types = "<?xml version=\"1.0\"?>\n<Types><Default Extension=\"xml\"/></Types>\n";
    const struct {
        const char* What;
        std::string Package;
        bool Whole;
    } cases[] = {
        {"cut before its last byte", written.substr(0, written.size() - 1), false},
        {"cut in half", written.substr(0, written.size() / 2), false},
        {"nothing", std::string(), false},
        {"a byte of a member's packed data changed", changed(firstData + 4), false},
        {"a member's checksum changed in the directory", changed(directory + 16), false},
        {"a member's size changed in the directory", changed(directory + 24), false},
        {"stored whole", StoredPackage({{"[Content_Types].xml", types}, {"xl/worksheets/sheet1.xml", sheet}}), true},
        {"a part cut short, stored with its own checksum",
         StoredPackage({{"[Content_Types].xml", types}, {"xl/worksheets/sheet1.xml", sheet.substr(0, 60)}}), false},
        {"an empty part", StoredPackage({{"[Content_Types].xml", types}, {"_rels/.rels", ""}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(XlsxPackageIsWhole(c.Package), c.Whole) << c.What;
}

// The library writes the parts of a package in the temp folder: where the folder is full, the
// workbook is not written, the failure names the folder and the full disk, the file there stays
// as it was and nothing is left in the folder. With 12 KB left the library packs its sheet cut
// short without a word.
TEST(WorkbookTests, AFullTempFolderLeavesThePreviousWorkbookAndSaysSo)
{
    const SmallFileSystem disk(1024);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here";
    TempFolder folder;
    const std::string file = folder.Make("Results.xlsx", "previous");
    const EnvScope tempFolder("TMPDIR", disk.Path().c_str());
    const TWorkbook book = LargeBook();
    for (const size_t left : {0, 4, 12, 16, 20, 32, 64}) {
        disk.Fill(left * 1024);
        try {
            book.SaveAs(file);
            ADD_FAILURE() << left << " KB left";
        } catch (const EWorkbookError& e) {
            EXPECT_EQ(e.Message(), "Cannot write the workbook \"" + String(file) + "\": the temporary folder " +
                                       String(disk.Path()) + "/: No space left on device")
                << left << " KB left";
        }
        EXPECT_TRUE(ReadAllBytes(file) == "previous") << left << " KB left";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()), {}), 1) << left << " KB left";
    }
    std::filesystem::remove(disk / "filler");
    book.SaveAs(file);
    EXPECT_TRUE(XlsxPackageIsWhole(ReadAllBytes(file)));
}
