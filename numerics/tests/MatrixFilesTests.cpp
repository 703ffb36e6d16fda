/*
 * Checks how TMatrix is written to and read from its storage forms: padded binary blocks, a stream
 * of 10-byte floats, text with or without bounds, XML and ASC. A typical test saves a small
 * matrix, compares sizes, bytes or text with the expected layout, loads it into another matrix and
 * compares the elements. Foreign, shortened and oversized input follows, with the result code and
 * the state of the target afterwards. That state depends on the format: some failed loads leave
 * the target alone, others keep what was read before the error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "numerics/VEZ_intmatrix.h"
#include "numerics/VEZ_matrix.h"
#include "numerics/tests/NumFileFixture.h"
#include "numerics/tests/NumTestSupport.h"
#include "platform/rtl/tests/ShownNames.h"

namespace {

// Elements are compared exactly, without a tolerance, so a text format passes only if it writes
// enough digits. The ASSERT checks leave just this helper; the calling test goes on.
void ExpectEqual(const TMatrix& a, const TMatrix& b)
{
    ASSERT_EQ(a.NrOfColumns(), b.NrOfColumns());
    ASSERT_EQ(a.NrOfRows(), b.NrOfRows());
    for (Integer c = 1; c <= a.NrOfColumns(); ++c)
        for (Integer r = 1; r <= a.NrOfRows(); ++r) EXPECT_EQ(a.GetVal(c, r), b.GetVal(c, r)) << c << "," << r;
}

class FileListener : public TObject {
public:
    void Percent(TObject*, Integer p) { Percents.push_back(p); }
    void Changed(TObject*) { ++Changes; }
    std::vector<Integer> Percents;
    int Changes = 0;
};

// Takes the whole content whatever the current position is. The explicit length keeps zero bytes,
// at which a plain C string would end.
std::string StreamText(TMemoryStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

}  // namespace

class MatrixFiles : public NumFileTest {};

TEST_F(MatrixFiles, BlockFileSizesHeaderAndRoundTrip)
{
    auto m = FromRows({{1, 2, 3}, {4, 5, 6}});
    m->SetDataID("Dam section");
    m->SaveBinary(Path("m.bin"));
    // Six doubles are 48 bytes, padded to one block of 4096 behind the header block of 4096.
    EXPECT_EQ(SizeOf("m.bin"), 8192u);
    const std::string bytes = ReadAll("m.bin");
    double second;
    // The values run down the columns here, unlike the layers of a TMat3D file, which are stored
    // row by row.
    std::memcpy(&second, bytes.data() + 4096 + 8, 8);
    EXPECT_EQ(second, 4);  // column order: (1,1), (1,2), (2,1) ...
    // The identification is stored as a length byte followed by its characters.
    EXPECT_EQ(bytes[16], 11);
    EXPECT_EQ(bytes.substr(17, 11), "Dam section");
    Integer cols, rows, format;
    String id;
    EXPECT_TRUE(m->ReadBinaryHeader(Path("m.bin"), cols, rows, id, format));
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(id, String("Dam section"));
    EXPECT_EQ(format, 1);
    TMatrix back(nullptr);
    EXPECT_EQ(back.LoadBinary(Path("m.bin")), 0);
    ExpectEqual(*m, back);
    EXPECT_EQ(back.DataID(), String("Dam section"));

    TMatrix sized(nullptr);
    sized.Resize(512, 1);
    sized.SaveBinary(Path("512.bin"));
    // 512 doubles fill one block exactly and no empty block is added. One more needs 4104 bytes
    // and so a second block: 4096 + 2 * 4096 = 12288.
    EXPECT_EQ(SizeOf("512.bin"), 8192u);
    sized.Resize(513, 1);
    sized.SaveBinary(Path("513.bin"));
    EXPECT_EQ(SizeOf("513.bin"), 12288u);

    EXPECT_EQ(back.LoadBinary(Path("missing.bin")), -5);
    ExpectEqual(*m, back);
    TIntMatrix ints(nullptr);
    ints.SaveBinary(Path("int.bin"));
    // Files of TMatrix and TIntMatrix are told apart in both directions, each class refusing the
    // other's with -1.
    EXPECT_EQ(back.LoadBinary(Path("int.bin")), -1);
    EXPECT_EQ(ints.LoadBinary(Path("m.bin")), -1);
    // 40 bytes hold five of the six doubles that the header announces.
    WriteAll("short.bin", bytes.substr(0, 4096 + 40));
    EXPECT_EQ(back.LoadBinary(Path("short.bin")), -3);
    // After the missing, the foreign and the shortened file the target still has its earlier
    // contents.
    ExpectEqual(*m, back);
}

TEST_F(MatrixFiles, BlockFileProgress)
{
    FileListener listener;
    TMatrix m(nullptr);
    m.SetOnPercentDone(TOnPercentDoneEvent(&listener, &FileListener::Percent));
    m.Resize(1000, 1);
    m.SaveBinary(Path("a.bin"));
    // 1000 elements give one report for each full percent, not one for each element.
    ASSERT_EQ(listener.Percents.size(), 100u);
    for (Integer i = 0; i < 100; ++i) EXPECT_EQ(listener.Percents[static_cast<size_t>(i)], i + 1);
    // The list only grows, so it must be emptied before the second file is counted.
    listener.Percents.clear();
    m.Resize(50, 1);
    m.SaveBinary(Path("b.bin"));
    // With 50 elements each one is worth 2 percent, so the reports run 2, 4 and so on up to 100.
    ASSERT_EQ(listener.Percents.size(), 50u);
    EXPECT_EQ(listener.Percents[0], 2);
    EXPECT_EQ(listener.Percents.back(), 100);
}

TEST_F(MatrixFiles, StreamOfExtendedFloats)
{
    auto m = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The pointer is passed by reference: when it is null, SaveToStream creates the stream, and
    // the caller has to free it.
    TMemoryStream* all = nullptr;
    m->SaveToStream(all, 0, 0, 0, 0);
    std::unique_ptr<TMemoryStream> owned(all);
    // Four leading numbers and nine values take 10 bytes each, 130 in all.
    EXPECT_EQ(all->Size(), 10 * (4 + 9));
    all->SetPosition(0);
    TMatrix back(nullptr);
    EXPECT_TRUE(back.LoadFromStream(all, true));
    ExpectEqual(*m, back);

    TMemoryStream block;
    // An existing stream is written to as it is; the separate pointer is needed because the
    // parameter must refer to a variable.
    TMemoryStream* blockPtr = &block;
    m->SaveToStream(blockPtr, 2, 2, 3, 3);
    block.SetPosition(0);
    TMatrix small(nullptr);
    EXPECT_TRUE(small.LoadFromStream(&block, true));
    // The block remembers its place: columns and rows 2 to 3 return to the same coordinates, and
    // what lies before them is 0.
    ExpectEqual(small, *FromRows({{0, 0, 0}, {0, 5, 6}, {0, 8, 9}}));

    // The cuts fall inside the first leading number, one byte before the end of the fourth, one
    // byte into the first value and one byte before the end of the last.
    for (Int64 cut : {Int64(5), Int64(39), Int64(41), Int64(129)}) {
        TMemoryStream part;
        part.WriteBuffer(all->Memory(), static_cast<Integer>(cut));
        part.SetPosition(0);
        TMatrix target(nullptr);
        EXPECT_FALSE(target.LoadFromStream(&part, true)) << cut;
        // The target keeps its initial size, even at 129 bytes, where just one byte is missing.
        EXPECT_EQ(target.NrOfColumns(), 1) << cut;
    }
}

TEST_F(MatrixFiles, BoundedAndPlainTextLayouts)
{
    auto m = FromRows({{1.5, -2}, {3, 4}});
    m->SetFPrecis(1, 6);
    m->SetFPrecis(2, 2);
    EXPECT_TRUE(m->StoreOnFile(0, 0, 0, 0, Path("m.txt")));
    // The first two lines are the column and row bounds. Each value is 6 characters wide with 2
    // decimals, as set above, and is followed by a blank.
    EXPECT_EQ(ReadAll("m.txt"), "1 2\r\n1 2\r\n  1.50  -2.00 \r\n  3.00   4.00 \r\n");
    TMatrix back(nullptr);
    EXPECT_TRUE(back.LoadFromFile(Path("m.txt"), true));
    ExpectEqual(*m, back);
    // With -1 in place of the number of decimals, 1.5 must still come back exactly.
    m->SetFPrecis(2, -1);
    EXPECT_TRUE(m->StoreOnFile(0, 0, 0, 0, Path("sci.txt")));
    EXPECT_TRUE(back.LoadFromFile(Path("sci.txt"), true, false));
    EXPECT_EQ(back.GetVal(1, 1), 1.5);

    // Without bounds lines the size comes from the text itself: two lines of three values,
    // separated by a blank or a tab.
    WriteAll("plain.txt", "1 2\t3\r\n4 5 6\r\n");
    TMatrix plain(nullptr);
    EXPECT_TRUE(plain.LoadFromFile(Path("plain.txt"), true, true));
    ExpectEqual(plain, *FromRows({{1, 2, 3}, {4, 5, 6}}));
    EXPECT_FALSE(back.LoadFromFile(Path("missing.txt"), true));
    // The bounds promise 60000 x 60000 elements, but one value follows. The load must fail.
    WriteAll("liar.txt", "1 60000\r\n1 60000\r\n1\r\n");
    EXPECT_FALSE(back.LoadFromFile(Path("liar.txt"), true));
}

TEST_F(MatrixFiles, XmlCellLineAndRoundTrip)
{
    TMatrix m(nullptr);
    m.Resize(2, 2);
    m.SetVal(2, 1, 1.5);
    TMemoryStream xml;
    m.WriteToXMLStream(&xml, true, "Test");
    EXPECT_EQ(StreamText(xml),
              "<?xml version=\"1.0\"?>\r\n\r\n<!-- TMatrix / VEZ Component Suite -->\r\n"
              "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"2\" id=\"Test\">\r\n<numcols>2</numcols>\r\n"
              "<numrows>2</numrows>\r\n<cell ix=\"2\" iy=\"1\">1.5</cell>\r\n</matrix>\r\n");
    xml.SetPosition(0);
    TMatrix back(nullptr);
    FileListener listener;
    back.SetOnChange(TNotifyEvent(&listener, &FileListener::Changed));
    // An empty identification accepts the first matrix found.
    EXPECT_TRUE(back.ReadFromXMLStream(&xml, ""));
    ExpectEqual(m, back);
    EXPECT_EQ(back.DataID(), String("test"));

    auto filled = FromRows({{7, 7}, {7, 7}});
    xml.SetPosition(0);
    EXPECT_TRUE(filled->ReadFromXMLStream(&xml, "TEST"));
    // Elements that are 0 have no cell line, so a target that already has the right size keeps its
    // old values there. Only (2, 1) changes; the other three remain 7.
    ExpectEqual(*filled, *FromRows({{7, 1.5}, {7, 7}}));

    auto values = FromRows({{1e20, -2.5e-6}, {0.1, 123456789012345.0}});
    values->SaveAsXMLFile(Path("v.xml"), "");
    TMatrix fromFile(nullptr);
    EXPECT_TRUE(fromFile.LoadFromXMLFile(Path("v.xml"), ""));
    ExpectEqual(*values, fromFile);
    // Exponents are written with a capital E, without a plus sign and without a trailing decimal
    // point.
    EXPECT_NE(ReadAll("v.xml").find(">1E20<"), std::string::npos);
    EXPECT_NE(ReadAll("v.xml").find(">-2.5E-6<"), std::string::npos);
}

TEST_F(MatrixFiles, XmlIdentificationsAndForeignInput)
{
    auto a = FromRows({{1}});
    auto b = FromRows({{2, 3}});
    TMemoryStream xml;
    a->WriteToXMLStream(&xml, true, "a");
    // With false the XML declaration is left out, so a second matrix can follow the first in the
    // same stream.
    b->WriteToXMLStream(&xml, false, "B");
    xml.SetPosition(0);
    TMatrix m(nullptr);
    // The search passes over "a" and matches "B" regardless of case.
    EXPECT_TRUE(m.ReadFromXMLStream(&xml, "b"));
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.GetVal(2, 1), 3);
    xml.SetPosition(0);
    EXPECT_FALSE(m.ReadFromXMLStream(&xml, "c"));
    // When nothing matches, the earlier identification stays.
    EXPECT_EQ(m.DataID(), String("b"));

    TStringStream foreign("<html><body>nothing</body></html>");
    EXPECT_FALSE(m.ReadFromXMLStream(&foreign, ""));
    EXPECT_EQ(m.NrOfColumns(), 2);
    TStringStream broken(
        "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"2\" id=\"x\">\r\n<numcols>3</numcols>\r\n<numrows>1</numrows>\r\n"
        "<cell ix=\"3\" iy=\"1\">4</cell>\r\n");
    EXPECT_FALSE(m.ReadFromXMLStream(&broken, ""));
    // The closing tag is missing, so the result is false, yet the size and the cell read before
    // that point have already been taken over. A false result does not mean an unchanged target.
    EXPECT_EQ(m.GetVal(3, 1), 4);
    TStringStream huge(
        "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"2\" id=\"x\">\r\n<numcols>2000000000</numcols>\r\n"
        "<numrows>2000000000</numrows>\r\n<cell ix=\"1\" iy=\"1\">4</cell>\r\n</matrix>\r\n");
    EXPECT_FALSE(m.ReadFromXMLStream(&huge, ""));
    // The refused size leaves the three columns from the broken input in place.
    EXPECT_EQ(m.NrOfColumns(), 3);
}

TEST_F(MatrixFiles, OpenTextFileVariants)
{
    auto m = FromRows({{0, 2}, {3, 0}});
    TextFile out;
    AssignFile(out, Path("t.xml"));
    Rewrite(out);
    m->WriteToOpenXMLFile(out, true, "t");
    CloseFile(out);
    TextFile in;
    AssignFile(in, Path("t.xml"));
    Reset(in);
    TMatrix back(nullptr);
    EXPECT_TRUE(back.ReadFromOpenXMLFile(in, "t"));
    CloseFile(in);
    // The two zeros are not in the file; they come from the new target, which is 0 wherever no
    // cell is given.
    ExpectEqual(*m, back);
}

TEST_F(MatrixFiles, AscWithCustomData)
{
    auto m = FromRows({{1.5, 2}, {3, -4}});
    TStr2DArray cust;
    // The first array holds the names and the second the contents, paired by index.
    cust.SetLength(2);
    cust[0] = DynArray<String>{"Unit", "Place"};
    cust[1] = DynArray<String>{"m < ft", u"Qu\u00e9bec"};
    EXPECT_EQ(m->ExportAsASC(Path("m.asc"), 2, "", cust), 0);
    // An empty comment is replaced by a line with the path. In the custom data "<" is escaped and
    // the accented letter becomes its character number, 233.
    EXPECT_EQ(ReadAll("m.asc"), "Exported by VEZ TMatrix component: " + Path("m.asc").ToUtf8() +
                                    "\r\n2\t;nr. of columns\r\n2\t;nr. of rows\r\n"
                                    "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal "
                                    "variables\r\n\t        1.50\t        2.00\r\n\t        3.00\t       -4.00\r\n"
                                    "<CUSTDATA>\r\n<Unit>m &lt; ft</Unit>\r\n<Place>Qu&#233;bec</Place>\r\n"
                                    "</CUSTDATA>\r\n");
    TMatrix back(nullptr);
    TStr2DArray custBack;
    String comment;
    EXPECT_EQ(back.ImportASC(Path("m.asc"), comment, custBack), 0);
    ExpectEqual(*m, back);
    ASSERT_EQ(custBack[0].Length(), 2);
    EXPECT_EQ(custBack[0][1], String("place"));
    // Custom data does not return unchanged: the names come back in lower case, and the numeric
    // character reference is not turned back into a letter.
    EXPECT_EQ(custBack[1][1], String("Qu&#233;bec"));

    TStr2DArray three;
    three.SetLength(3);
    // The outer length must be 2. With 3 the result is -2, but the matrix itself has been written
    // and can be imported.
    EXPECT_EQ(m->ExportAsASC(Path("3.asc"), 2, "x", three), -2);
    EXPECT_EQ(back.ImportASC(Path("3.asc"), comment), 0);
    ExpectEqual(*m, back);

    WriteAll("bad.asc", "c\r\n2\r\n2\r\nFALSE FALSE FALSE FALSE\r\n1 2\r\n3 abc\r\n");
    // The text "abc" stops the import with -6. The size and the values read before it, up to the 3
    // in row 2, remain in the target.
    EXPECT_EQ(back.ImportASC(Path("bad.asc"), comment), -6);
    EXPECT_EQ(back.NrOfRows(), 2);
    EXPECT_EQ(back.GetVal(2, 1), 2);
    EXPECT_EQ(back.GetVal(1, 2), 3);
}

// An XML file that cannot be written is named as it is shown, whatever its name holds.
TEST_F(MatrixFiles, AFileThatCannotBeWrittenIsNamedAsItIsShown)
{
    auto m = FromRows({{1, 2}});
    for (const TShownName& n : ShownNames) {
        try {
            // The test does not create the folder "missing", so opening the file fails for each
            // name.
            m->SaveAsXMLFile(Path("missing/" + n.Name), "m");
            // Reached only if no exception came. It records the failure and lets the loop go on
            // with the next name.
            ADD_FAILURE() << n.Shown;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message().ToUtf8(), "Cannot write file \"" + FFolder.Path() + "/missing/" + n.Shown + "\"");
        }
    }
}

TEST_F(MatrixFiles, CrcIdentifiesTheContents)
{
    auto a = FromRows({{1, 2}, {3, 4}});
    EXPECT_EQ(a->CRCofData(), FromRows({{1, 2}, {3, 4}})->CRCofData());
    // The same four values in another order give another checksum, so the position counts as well.
    EXPECT_NE(a->CRCofData(), FromRows({{2, 1}, {3, 4}})->CRCofData());
    TMatrix empty(nullptr);
    empty.Resize(0, 0);
    // Without elements the result is a string of 64 zeros, not an empty one.
    EXPECT_EQ(empty.CRCofData(), String(std::string(64, '0')));
}

TEST_F(MatrixFiles, DamagedFilesGiveFailureResults)
{
    auto m = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    m->SaveBinary(Path("m.bin"));
    m->StoreOnFile(0, 0, 0, 0, Path("m.txt"));
    m->ExportAsASC(Path("m.asc"), 3, "c");
    m->SaveAsXMLFile(Path("m.xml"), "m");
    TMemoryStream* stream = nullptr;
    m->SaveToStream(stream, 0, 0, 0, 0);
    std::unique_ptr<TMemoryStream> owned(stream);
    // 4300 bytes keep the header block and the nine values, which end at 4096 + 72, and drop most
    // of the padding, so more of the damage falls on bytes that matter.
    const std::string goods[] = {ReadAll("m.bin").substr(0, 4300), ReadAll("m.txt"), ReadAll("m.asc"), ReadAll("m.xml"),
                                 std::string(reinterpret_cast<const char*>(stream->Memory()), 130)};
    String comment;
    // Each loader gets each kind of file, so it also meets damaged input of a foreign format.
    for (const std::string& good : goods)
        ForDamagedCopies(good, 60, [&](const String& path, const std::string& bytes) {
            // One target passes through all loaders in turn, so each starts from what the one
            // before has left.
            TMatrix target(nullptr);
            EXPECT_LE(target.LoadBinary(path), 0);
            target.LoadFromFile(path, true);
            target.LoadFromFile(path, true, true);
            target.ImportASC(path, comment);
            target.LoadFromXMLFile(path, "");
            TMemoryStream in;
            // A damaged copy can be empty; then nothing is written and the loader meets an empty
            // stream.
            if (!bytes.empty()) in.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
            in.SetPosition(0);
            target.LoadFromStream(&in, true);
            // The first factor is widened to Int64 so that the product cannot overflow. However
            // wrong the announced size, the target may not exceed 4,194,304 elements.
            EXPECT_LE(Int64(target.NrOfColumns()) * target.NrOfRows(), Int64(1) << 22);
        });
}
