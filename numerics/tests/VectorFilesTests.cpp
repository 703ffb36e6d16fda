/*
 * Writes vectors as binary streams, number lists and ASC text, compares the exact bytes or text,
 * and reads them back. Other cases hand the readers truncated, contradictory or damaged input and
 * check both the reported result and the size the vector is left with. A new TVector has one
 * element, so a size of 1 after a refused load means that the target was not resized. Streams are
 * rewound by hand between writing and reading.
 */
#include <gtest/gtest.h>

#include <memory>

#include "numerics/VEZ_vector.h"
#include "numerics/tests/NumFileFixture.h"
#include "numerics/tests/NumTestSupport.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/tests/ShownNames.h"

namespace {

void ExpectEqual(const TVector& a, const TVector& b)
{
    // Elements are numbered from 1. The sizes are asserted first, because GetVal outside the
    // bounds would only return 0 and blur the message.
    ASSERT_EQ(a.NrOfElem(), b.NrOfElem());
    for (Integer k = 1; k <= a.NrOfElem(); ++k) EXPECT_EQ(a.GetVal(k), b.GetVal(k)) << k;
}

}  // namespace

class VectorFiles : public NumFileTest {};

TEST_F(VectorFiles, StreamOfExtendedFloats)
{
    auto v = Vec({1.5, -2.25, 1e-300});
    TMemoryStream* stream = nullptr;
    // Given a null pointer, SaveToStream creates the stream and the caller has to delete it, hence
    // the unique_ptr. The range 0, 0 stands for the whole vector.
    v->SaveToStream(stream, 0, 0);
    std::unique_ptr<TMemoryStream> owned(stream);
    // Five extended floats of 10 bytes each: low index, high index and the three values.
    ASSERT_EQ(stream->Size(), 50);
    // Low index 1 as a 10-byte extended float: mantissa 1 << 63, exponent 16383.
    const Byte* bytes = stream->Memory();
    EXPECT_EQ(bytes[7], 0x80);
    EXPECT_EQ(bytes[8], 0xFF);
    EXPECT_EQ(bytes[9], 0x3F);
    // Writing leaves the position at the end, so without this the load would find nothing to read.
    stream->SetPosition(0);
    TVector back(nullptr);
    EXPECT_TRUE(back.LoadFromStream(stream, true));
    ExpectEqual(*v, back);

    TMemoryStream part;
    TMemoryStream* partPtr = &part;
    // With an existing stream the data goes into it and no new one is made, so part keeps its
    // ownership.
    v->SaveToStream(partPtr, 2, 3);
    part.SetPosition(0);
    TVector shorter(nullptr);
    shorter.Resize(2);
    shorter.SetVal(1, 7);
    ChangeCounter counter;
    // Attached after Resize and SetVal, so that the single event counted below comes from the
    // load.
    shorter.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::Changed));
    // Without resizing, the stored positions 2 and 3 are kept: element 1 still holds its 7, and
    // position 3 has no place in a vector of two, so the load reports false.
    EXPECT_FALSE(shorter.LoadFromStream(&part, false));
    EXPECT_EQ(shorter.GetVal(1), 7);
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(VectorFiles, TruncatedStreamsAreRefused)
{
    auto v = Vec({1, 2, 3});
    TMemoryStream* stream = nullptr;
    v->SaveToStream(stream, 0, 0);
    std::unique_ptr<TMemoryStream> owned(stream);
    // The cuts 0, 7, ... 49 fall inside the indices, inside the values and one byte before the
    // end.
    for (Integer cut = 0; cut < 50; cut += 7) {
        TMemoryStream shortStream;
        if (cut > 0) shortStream.WriteBuffer(stream->Memory(), cut);
        shortStream.SetPosition(0);
        TVector target(nullptr);
        EXPECT_FALSE(target.LoadFromStream(&shortStream, true)) << cut;
        EXPECT_EQ(target.NrOfElem(), 1) << cut;
    }
    TMemoryStream huge;
    Byte image[10];
    ExtendedToBytes(1, image);
    huge.WriteBuffer(image, 10);
    // The header promises a billion elements but no value follows. The load must fail without
    // enlarging the vector.
    ExtendedToBytes(1e9, image);
    huge.WriteBuffer(image, 10);
    huge.SetPosition(0);
    TVector target(nullptr);
    EXPECT_FALSE(target.LoadFromStream(&huge, true));
    EXPECT_EQ(target.NrOfElem(), 1);
}

TEST_F(VectorFiles, NumberListWithEveryPrecision)
{
    auto v = Vec({1.5, -2.25, 3, 4, 5});
    // The reversed range 5, 2 is put in order, so the header line reads "2 5" and four values
    // follow.
    EXPECT_TRUE(v->StoreOnFile(5, 2, 2, Path("fixed.txt")));
    EXPECT_EQ(ReadAll("fixed.txt"), "2 5\r\n-2.25\r\n3.00\r\n4.00\r\n5.00\r\n");
    // Precision -1 writes 13 characters with a four-digit exponent. The -5 below falls back to two
    // decimals, and -2 keeps enough digits for these values to come back unchanged.
    EXPECT_TRUE(v->StoreOnFile(1, 1, -1, Path("sci13.txt")));
    EXPECT_EQ(ReadAll("sci13.txt"), "1 1\r\n 1.5000E+0000\r\n");
    EXPECT_TRUE(v->StoreOnFile(1, 1, -5, Path("two.txt")));
    EXPECT_EQ(ReadAll("two.txt"), "1 1\r\n1.50\r\n");
    EXPECT_TRUE(v->StoreOnFile(0, 0, -2, Path("sci26.txt")));
    TVector back(nullptr);
    EXPECT_TRUE(back.LoadFromFile(Path("sci26.txt"), true));
    ExpectEqual(*v, back);
    EXPECT_FALSE(back.LoadFromFile(Path("missing.txt"), true));
    WriteAll("liar.txt", "1 100000000\r\n1\r\n");
    EXPECT_FALSE(back.LoadFromFile(Path("liar.txt"), true));
    // The header of liar.txt claims 100000000 elements for a single value. The refused load leaves
    // the five elements from the earlier one.
    EXPECT_EQ(back.NrOfElem(), 5);
}

TEST_F(VectorFiles, PlainListIsCountedByItsLines)
{
    WriteAll("plain.txt", "1.5\r\n\r\nx\r\n2.5\r\n-3\r\n");
    TVector v(nullptr);
    // The third argument reads a list without the "low high" header line, so the size has to be
    // found from the lines themselves.
    EXPECT_TRUE(v.LoadFromFile(Path("plain.txt"), true, true));
    ASSERT_EQ(v.NrOfElem(), 3);
    EXPECT_EQ(v.GetVal(1), 1.5);
    EXPECT_EQ(v.GetVal(3), 2.5);
}

TEST_F(VectorFiles, AscRoundTripWithExactText)
{
    auto v = Vec({1.5, -20});
    // The comment fills exactly the first line of the format, so a line break inside it is written
    // as a blank. Otherwise the reader would take "line two" for the number of columns.
    EXPECT_EQ(v->ExportAsASC(Path("v.asc"), 3, "line one\nline two"), 0);
    EXPECT_EQ(ReadAll("v.asc"),
              "line one line two\r\n1\t;nr. of columns\r\n2\t;nr. of rows\r\n"
              "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables\r\n"
              "       1.500\r\n     -20.000\r\n");
    TVector back(nullptr);
    String comment;
    EXPECT_EQ(back.ImportASC(Path("v.asc"), comment), 0);
    EXPECT_EQ(comment, String("line one line two"));
    ExpectEqual(*v, back);
    // An empty comment is replaced by a default text that ends in the file's name.
    EXPECT_EQ(v->ExportAsASC(Path("d.asc"), 1, ""), 0);
    EXPECT_EQ(ReadAll("d.asc").substr(0, 35), "Exported by VEZ TVector component: ");
    EXPECT_EQ(v->ExportAsASC(Path("no/such/dir/x.asc"), 1, ""), -1);
    // a file's name in the first line as it is shown, on that line whatever it holds
    for (const TShownName& n : ShownNames) {
        ASSERT_EQ(v->ExportAsASC(Path(n.Name), 1, ""), 0) << n.Shown;
        const std::string text = ReadAll(n.Name);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "Exported by VEZ TVector component: " + FFolder.Path() + "/" + n.Shown);
    }
}

// A file's content, the expected return code and the size of the vector afterwards.
struct AscCase {
    const char* text;
    Integer code;
    Integer size;
};

TEST_F(VectorFiles, AscReaderCodes)
{
    // A row attribute is skipped, and ### counts as a missing value, not as an error. Negative
    // codes tell which part was refused: -1 columns, -2 rows, -3 flags, -5 row attribute, -6
    // value, -7 more than one column. A bad value in the second of three rows leaves two elements,
    // so after an error the vector may be partly filled.
    const AscCase cases[] = {
        {"c\r\n1\r\n2\r\nTRUE FALSE FALSE FALSE\r\n9 1.5\r\n9 ###\r\n", 0, 2},
        {"c\r\n1\r\n2\r\nMAYBE FALSE FALSE FALSE\r\n1\r\n2\r\n", -3, 1},
        {"c\r\n2\r\n2\r\nFALSE FALSE FALSE FALSE\r\n1 2\r\n3 4\r\n", -7, 1},
        {"c\r\n1\r\n3\r\nFALSE FALSE FALSE FALSE\r\n1\r\nabc\r\n3\r\n", -6, 2},
        {"c\r\n1\r\n2\r\nTRUE FALSE FALSE FALSE\r\nx 1\r\n", -5, 1},
        {"c\r\n0\r\n2\r\nFALSE FALSE FALSE FALSE\r\n", -1, 1},
        {"c\r\n1\r\nx\r\nFALSE FALSE FALSE FALSE\r\n", -2, 1},
        {"c\r\n1\r\n2\r\nFALSE TRUE TRUE FALSE\r\n\"name one\"\r\n\"r 1\" 5\r\n\"r 2\" 6\r\n", 0, 2},
    };
    for (const AscCase& c : cases) {
        WriteAll("case.asc", c.text);
        TVector v(nullptr);
        String comment;
        EXPECT_EQ(v.ImportASC(Path("case.asc"), comment), c.code) << c.text;
        EXPECT_EQ(v.NrOfElem(), c.size) << c.text;
    }
    TVector v(nullptr);
    String comment;
    WriteAll("case.asc", cases[0].text);
    v.ImportASC(Path("case.asc"), comment);
    EXPECT_EQ(v.GetVal(1), 1.5);
    // The missing value ### is stored as 0.
    EXPECT_EQ(v.GetVal(2), 0);
    WriteAll("case.asc", cases[7].text);
    v.ImportASC(Path("case.asc"), comment);
    EXPECT_EQ(v.GetVal(2), 6);
    // -8 stands for a file that cannot be opened.
    EXPECT_EQ(v.ImportASC(Path("none.asc"), comment), -8);
}

TEST_F(VectorFiles, CrcFollowsTheValues)
{
    auto a = Vec({1, 2, 3});
    EXPECT_EQ(a->CRCofData().Length(), 64);
    // Only the last value differs, and equal values in separate objects must give the same text.
    EXPECT_NE(a->CRCofData(), Vec({1, 2, 4})->CRCofData());
    EXPECT_EQ(a->CRCofData(), Vec({1, 2, 3})->CRCofData());
}

TEST_F(VectorFiles, DamagedFilesNeverCrash)
{
    auto v = Vec({1, 2, 3, 4, 5, 6});
    v->StoreOnFile(0, 0, 3, Path("v.txt"));
    v->ExportAsASC(Path("v.asc"), 2, "c");
    TMemoryStream* stream = nullptr;
    v->SaveToStream(stream, 0, 0);
    std::unique_ptr<TMemoryStream> owned(stream);
    const std::string goods[] = {ReadAll("v.txt"), ReadAll("v.asc"),
                                 std::string(reinterpret_cast<const char*>(stream->Memory()), 80)};
    String comment;
    for (const std::string& good : goods)
        ForDamagedCopies(good, 80, [&](const String& path, const std::string& bytes) {
            TVector target(nullptr);
            // Each damaged copy goes through all the readers, also those for another format. The
            // results are ignored, because a damaged copy may still be readable.
            target.LoadFromFile(path, true);
            target.LoadFromFile(path, true, true);
            target.ImportASC(path, comment);
            TMemoryStream in;
            if (!bytes.empty()) in.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
            in.SetPosition(0);
            target.LoadFromStream(&in, true);
            // Caps the size at 4194304 elements, so a damaged count cannot lead to a huge
            // allocation.
            EXPECT_LE(target.NrOfElem(), 1 << 22);
        });
}
