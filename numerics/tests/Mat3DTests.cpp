/*
 * Checks TMat3D from the outside: bounds and resizing, exchange of layers with TMatrix,
 * statistics, and the binary and XML formats. Several tests start from a box whose values spell
 * out their own coordinates, so a swapped axis or a wrong offset shows up as a recognisable wrong
 * number. The file tests write a box, load it into a second one and compare sizes and checksum,
 * then load altered files and check the result code and what the target still holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "numerics/VEZ_mat3d.h"
#include "numerics/tests/NumFileFixture.h"

namespace {

class Mat3DListener : public TObject {
public:
    void Changed(TObject*) { ++Count; }
    void Percent(TObject*, Integer p) { Percents.push_back(p); }
    int Count = 0;
    std::vector<Integer> Percents;
};

// A 3 x 2 x 2 box whose element (x, y, z) is 100 z + 10 y + x.
void FillNumbered(TMat3D& box)
{
    // The size must be set first, because SetVal ignores an index outside the present bounds.
    box.Resize(3, 2, 2);
    for (Integer x = 1; x <= 3; ++x)
        for (Integer y = 1; y <= 2; ++y)
            for (Integer z = 1; z <= 2; ++z) box.SetVal(x, y, z, 100 * z + 10 * y + x);
}

// The ASSERT checks leave only this helper, not the calling test. Values are compared through the
// checksum alone, so a mismatch does not tell which element differs.
void ExpectEqual(const TMat3D& a, const TMat3D& b)
{
    ASSERT_EQ(a.NrOfColumns(), b.NrOfColumns());
    ASSERT_EQ(a.NrOfRows(), b.NrOfRows());
    ASSERT_EQ(a.NrOfLayers(), b.NrOfLayers());
    EXPECT_EQ(a.CRCofData(), b.CRCofData());
}

}  // namespace

TEST(Mat3D, BoundsResizeAndLayers)
{
    TMat3D box(nullptr);
    EXPECT_EQ(box.GetVal(1, 1, 1), 0);
    // Indexes start at 1. A write to column 0 is dropped without an exception, and reading it
    // gives 0.
    box.SetVal(0, 1, 1, 5);
    EXPECT_EQ(box.GetVal(0, 1, 1), 0);
    // A size of 0 in one direction still returns true, but the box then has 1 row and not the 3
    // asked for.
    EXPECT_TRUE(box.Resize(0, 3, 3));
    EXPECT_EQ(box.NrOfRows(), 1);
    box.SetVal(1, 1, 1, 9);
    box.Resize(2, 2, 2);
    // Growing the box keeps the old element at its coordinates; the added ones read as 0.
    EXPECT_EQ(box.GetVal(1, 1, 1), 9);
    EXPECT_EQ(box.GetVal(2, 2, 2), 0);

    FillNumbered(box);
    TMatrix layer(nullptr);
    // Bounds of 0 stand for the full extent here, so the matrix takes the 3 x 2 size of layer 2.
    box.CopyLayerToMatrix(&layer, 0, 0, 0, 0, 2);
    EXPECT_EQ(layer.NrOfColumns(), 3);
    EXPECT_EQ(layer.NrOfRows(), 2);
    // Column 3, row 1 of layer 2 is 200 + 10 + 3.
    EXPECT_EQ(layer.GetVal(3, 1), 213);
    EXPECT_THROW(box.CopyLayerToMatrix(&layer, 0, 0, 0, 0, 3), EVEZMatrixError);
    // The matrix still holds layer 2 after the failed copy. Its element (1, 1) = 211 lands at
    // column 2, row 2 of layer 1, and 212 beside it. What would fall outside the 3 x 2 layer
    // raises no exception.
    box.CopyMatrixToLayer(&layer, 1, 3, 1, 2, 1, 2, 2);
    EXPECT_EQ(box.GetVal(2, 2, 1), 211);
    EXPECT_EQ(box.GetVal(3, 2, 1), 212);
}

TEST(Mat3D, StatisticsAndSearch)
{
    TMat3D box(nullptr);
    FillNumbered(box);
    double mn, mx, mean, var;
    box.MinMax(0, 0, 0, 0, 0, 0, mn, mx);
    EXPECT_EQ(mn, 111);
    EXPECT_EQ(mx, 223);
    box.MeanVar(1, 1, 1, 1, 1, 2, mean, var);
    // The block is column 1, row 1 through both layers: (111 + 211) / 2 = 161.
    EXPECT_DOUBLE_EQ(mean, 161);
    EXPECT_DOUBLE_EQ(var, 1);
    EXPECT_EQ(box.Percentile(0, 0, 0, 0, 0, 0, 0), 111);
    EXPECT_EQ(box.Percentile(100, 0, 0, 0, 0, 0, 0), 223);
    Integer x, y, z;
    // No element equals 200. The result is 211 at (1, 1, 2), which is 11 away, while the largest
    // value of layer 1, 123, is 77 away.
    box.Find(0, 0, 0, 0, 0, 0, 200, x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 2);
}

// A suite name cannot mix TEST and TEST_F, so the tests that need files get a fixture name other
// than Mat3D.
class Mat3DFiles : public NumFileTest {};

TEST_F(Mat3DFiles, BlockFileRoundTripWithProgress)
{
    TMat3D box(nullptr);
    FillNumbered(box);
    box.SetDataID("Box");
    Mat3DListener counter;
    box.SetOnPercentDone(TOnPercentDoneEvent(&counter, &Mat3DListener::Percent));
    box.SaveBinary(Path("b.bin"));
    // The 12 doubles need 96 bytes; they are padded to a full block of 4096 behind a header block
    // of 4096.
    EXPECT_EQ(SizeOf("b.bin"), 8192u);
    // With fewer than 100 elements there is one report for each element.
    EXPECT_EQ(counter.Percents.size(), 12u);
    EXPECT_EQ(counter.Percents.back(), 100);
    Integer c, r, l, t, f;
    String id;
    EXPECT_TRUE(box.ReadBinaryHeader(Path("b.bin"), c, r, l, t, id, f));
    EXPECT_EQ(l, 2);
    TMat3D back(nullptr);
    EXPECT_EQ(back.LoadBinary(Path("b.bin")), 0);
    ExpectEqual(box, back);
    EXPECT_EQ(back.DataID(), String("Box"));
    // The values follow layer by layer, row by row: the second value is (2, 1, 1).
    const std::string bytes = ReadAll("b.bin");
    double second;
    // The values start at byte 4096 and 8 more skip the first one. Copying avoids reading a double
    // through a char pointer that may not be aligned for it.
    std::memcpy(&second, bytes.data() + 4096 + 8, 8);
    EXPECT_EQ(second, 112);

    std::string noLayers = bytes;
    // Clearing this one header byte is enough for LoadBinary to refuse the file with -2.
    noLayers[8] = 0;
    WriteAll("nolayers.bin", noLayers);
    EXPECT_EQ(back.LoadBinary(Path("nolayers.bin")), -2);
    // 4100 bytes are the header block and half of the first double.
    WriteAll("short.bin", bytes.substr(0, 4100));
    EXPECT_EQ(back.LoadBinary(Path("short.bin")), -3);
    EXPECT_EQ(back.LoadBinary(Path("none.bin")), -5);
    // None of the three failed loads has changed the box.
    ExpectEqual(box, back);
}

TEST_F(Mat3DFiles, XmlTextRoundTripAndZeroBoxes)
{
    TMat3D box(nullptr);
    box.Resize(2, 1, 2);
    box.SetVal(2, 1, 2, 1.5);
    TMemoryStream xml;
    box.WriteToXMLStream(&xml, true, "Cube");
    const std::string text(reinterpret_cast<const char*>(xml.Memory()), static_cast<size_t>(xml.Size()));
    // Only the element that is not 0 gets a cell line, though the box has four elements.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\"?>\r\n\r\n<!-- TMat3D / VEZ Component Suite -->\r\n"
              "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"3\" id=\"Cube\">\r\n<numcols>2</numcols>\r\n"
              "<numrows>1</numrows>\r\n<numplanes>2</numplanes>\r\n"
              "<cell ix=\"2\" iy=\"1\" iz=\"2\">1.5</cell>\r\n</matrix>\r\n");
    // Writing leaves the position at the end, so the stream must be rewound before reading.
    xml.SetPosition(0);
    TMat3D back(nullptr);
    Mat3DListener counter;
    back.SetOnChange(TNotifyEvent(&counter, &Mat3DListener::Changed));
    // The identification is matched without regard to case, and DataID takes it in lower case.
    EXPECT_TRUE(back.ReadFromXMLStream(&xml, "CUBE"));
    ExpectEqual(box, back);
    EXPECT_EQ(back.DataID(), String("cube"));

    TMat3D zeros(nullptr);
    zeros.Resize(4, 4, 4);
    zeros.SaveAsXMLFile(Path("z.xml"), "z");
    EXPECT_EQ(ReadAll("z.xml").find("<cell"), std::string::npos);
    EXPECT_TRUE(back.LoadFromXMLFile(Path("z.xml"), ""));
    // A file without cells loads successfully and hands over its identification, but the target
    // keeps its 2 x 1 x 2 size and its values.
    ExpectEqual(box, back);
    EXPECT_EQ(back.DataID(), String("z"));
    EXPECT_FALSE(back.LoadFromXMLFile(Path("z.xml"), "other"));
}

TEST_F(Mat3DFiles, OpenTextFileVariants)
{
    TMat3D box(nullptr);
    FillNumbered(box);
    TextFile out;
    AssignFile(out, Path("t.xml"));
    Rewrite(out);
    box.WriteToOpenXMLFile(out, false, "t");
    CloseFile(out);
    EXPECT_EQ(ReadAll("t.xml").substr(0, 39), "\r\n<!-- TMat3D / VEZ Component Suite -->");
    TextFile in;
    AssignFile(in, Path("t.xml"));
    Reset(in);
    TMat3D back(nullptr);
    EXPECT_TRUE(back.ReadFromOpenXMLFile(in, "T"));
    CloseFile(in);
    ExpectEqual(box, back);
}

TEST_F(Mat3DFiles, TwoDimensionalMatricesArePassedOver)
{
    // Both matrices carry the identification "a", so only the dim attribute can decide between the
    // values 5 and 7.
    WriteAll("two.xml",
             "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"2\" id=\"a\">\r\n<numcols>1</numcols>\r\n"
             "<cell ix=\"1\" iy=\"1\">5</cell>\r\n</matrix>\r\n"
             "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"3\" id=\"a\">\r\n<numcols>1</numcols>\r\n"
             "<numrows>1</numrows>\r\n<numplanes>1</numplanes>\r\n<cell ix=\"1\" iy=\"1\" iz=\"1\">7</cell>\r\n"
             "</matrix>\r\n");
    TMat3D box(nullptr);
    box.Resize(2, 2, 2);
    EXPECT_TRUE(box.LoadFromXMLFile(Path("two.xml"), "a"));
    EXPECT_EQ(box.NrOfColumns(), 1);
    EXPECT_EQ(box.GetVal(1, 1, 1), 7);
}

TEST_F(Mat3DFiles, DamagedFilesGiveFailureResults)
{
    TMat3D box(nullptr);
    FillNumbered(box);
    box.SaveBinary(Path("b.bin"));
    box.SaveAsXMLFile(Path("b.xml"), "b");
    for (const std::string& good : {ReadAll("b.bin"), ReadAll("b.xml")})
        ForDamagedCopies(good, 100, [&](const String& path, const std::string&) {
            // A fresh target for each copy keeps the size left by one load from hiding the effect
            // of the next.
            TMat3D target(nullptr);
            EXPECT_LE(target.LoadBinary(path), 0);
            target.LoadFromXMLFile(path, "");
            // The product is formed in Int64 because three Integer sizes can overflow. The limit
            // is 4,194,304 elements.
            EXPECT_LE(Int64(target.NrOfColumns()) * target.NrOfRows() * target.NrOfLayers(), Int64(1) << 22);
        });
    WriteAll("huge.xml",
             "<matrix sig=\"DIZUDeziv\" vers=\"6.0\" dim=\"3\" id=\"h\">\r\n<numcols>100000</numcols>\r\n"
             "<numrows>100000</numrows>\r\n<numplanes>100000</numplanes>\r\n"
             "<cell ix=\"1\" iy=\"1\" iz=\"1\">7</cell>\r\n</matrix>\r\n");
    TMat3D target(nullptr);
    // The header asks for 10^15 elements. The load is refused before the target is resized.
    EXPECT_FALSE(target.LoadFromXMLFile(Path("huge.xml"), ""));
    EXPECT_EQ(target.NrOfColumns(), 1);
}

TEST(Mat3D, MatrixCopiesOneLayer)
{
    TMat3D box(nullptr);
    FillNumbered(box);
    TMatrix target(nullptr);
    target.Resize(3, 2);
    target.CopyFrom(&box, 1, 1, 3, 2, 7, 1, 1);  // layer 7 is taken as the last one
    // CopyFrom limits the layer number to the last one, where CopyLayerToMatrix throws: 200 + 20 +
    // 3 = 223.
    EXPECT_EQ(target.GetVal(3, 2), 223);
    target.CopyFrom(&box, 0, 0, 0, 0, 0, 2, 2);  // bounds 0 address (1, 1), layer 0 is layer 1
    EXPECT_EQ(target.GetVal(2, 2), 111);
}
