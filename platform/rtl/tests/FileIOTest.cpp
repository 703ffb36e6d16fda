/*
 * Exercises the runtime's record-based binary files and its text files against real files in a
 * temporary folder, comparing both the values read back and the raw bytes on disk. A failing
 * operation does not throw: it leaves a code pending, and reads after it do nothing until IOResult
 * returns the code and clears it. Where a test calls IOResult therefore decides what its next
 * operations do. CloseFile works even with a code pending and leaves that code for IOResult.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/rtl/FileIO.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

class FileIO : public ::testing::Test {
protected:
    void SetUp() override { IOResult(); }   // no error left over from elsewhere
    String Name(const std::string& file) const { return String(FDir / file); }
    std::string Bytes(const std::string& file) const { return ReadAllBytes(FDir / file); }
    void Put(const std::string& file, const std::string& bytes) const { WriteAllBytes(FDir / file, bytes); }

    TempFolder FDir;
};

}  // namespace

TEST_F(FileIO, BinaryRecordsWriteSeekAndRead)
{
    TBinaryFile f;
    AssignFile(f, Name("data.bin"));
    // Counts, positions and sizes are in records of 4 bytes from here on: the 12 characters are 3
    // records, and the terminating zero of the array is not written.
    Rewrite(f, 4);
    const char data[] = "aaaabbbbcccc";
    BlockWrite(f, data, 3);
    EXPECT_EQ(FilePos(f), 3);
    EXPECT_EQ(FileSize(f), 3);
    EXPECT_TRUE(Eof(f));
    Seek(f, 1);
    // The fifth byte stays zero and ends the string for the comparison, as BlockRead fills only 4.
    char record[5] = {};
    BlockRead(f, record, 1);
    EXPECT_STREQ(record, "bbbb");
    EXPECT_EQ(FilePos(f), 2);
    CloseFile(f);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(Bytes("data.bin"), "aaaabbbbcccc");

    Reset(f, 1);   // record size 1: positions in bytes
    EXPECT_EQ(FileSize(f), 12);
    Integer done = -1;
    char buffer[20] = {};
    BlockRead(f, buffer, 20, done);   // asking for more is no error with a count
    EXPECT_EQ(done, 12);
    EXPECT_EQ(IOResult(), 0);
    CloseFile(f);
}

TEST_F(FileIO, ReadingPastTheEndIsDeferredAndStopsFurtherReads)
{
    Put("short.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    TBinaryFile f;
    AssignFile(f, Name("short.bin"));
    Reset(f, 1);
    Integer first = 0, second = 0, third = 0;
    BlockRead(f, &first, 4);
    BlockRead(f, &second, 4);   // only 2 bytes left: error 100, never a crash
    // Filled only after the failed read, so that the pattern still standing at the end shows that
    // neither later read touched it.
    std::memset(&third, 0x7F, sizeof third);
    Seek(f, 0);
    BlockRead(f, &third, 4);    // the pending error makes this do nothing
    // The bytes 01 02 03 04 taken as a little-endian Integer.
    EXPECT_EQ(first, 0x04030201);
    EXPECT_EQ(third, 0x7F7F7F7F);
    Integer done = -1;
    BlockRead(f, &third, 4, done);
    EXPECT_EQ(done, 0);
    CloseFile(f);               // still releases the file
    // Checked before IOResult is called: the handle is released while error 100 is still pending.
    EXPECT_EQ(f.Handle, -1);
    EXPECT_EQ(IOResult(), 100);
    EXPECT_EQ(IOResult(), 0);   // reading the code clears it

    // Far past the end, with a large count, on an empty file.
    Put("empty.bin", "");
    AssignFile(f, Name("empty.bin"));
    Reset(f, 4096);
    std::string big(4096 * 16, 'x');
    // Asks for 16 records of 4096 bytes, 65536 in all, which the buffer must be able to hold; with
    // nothing to read it stays all 'x'.
    BlockRead(f, big.data(), 16);
    EXPECT_EQ(IOResult(), 100);
    EXPECT_EQ(big, std::string(4096 * 16, 'x'));
    CloseFile(f);
}

TEST_F(FileIO, OpenErrorsAreDeferredCodes)
{
    struct Case {
        std::string Name;
        int Code;
    };
    Put("plain.bin", "x");
    ::mkdir((FDir / "folder").c_str(), 0755);
    // A missing folder gives the same code 2 as a missing file; code 3 comes where a part of the
    // path exists but is a file, and code 5 where the name is a folder.
    const Case cases[] = {
        {"missing.bin", 2},
        {"nodir/missing.bin", 2},
        {"plain.bin/below", 3},
        {"folder", 5},
    };
    for (const Case& c : cases) {
        TBinaryFile f;
        AssignFile(f, Name(c.Name));
        Reset(f, 1);
        // This call also clears the open error; were it still pending, the read below would be
        // skipped and 103 would not show.
        EXPECT_EQ(IOResult(), c.Code) << c.Name;
        char b;
        BlockRead(f, &b, 1);      // the file is not open
        EXPECT_EQ(IOResult(), 103) << c.Name;
    }
    TBinaryFile unassigned;
    Rewrite(unassigned, 1);
    EXPECT_EQ(IOResult(), 102);
    CloseFile(unassigned);
    EXPECT_EQ(IOResult(), 103);
    // With no open file both functions still return a value, and Eof's true ends a loop that runs
    // until the end of the file.
    EXPECT_EQ(FilePos(unassigned), -1);
    EXPECT_TRUE(Eof(unassigned));
    EXPECT_EQ(IOResult(), 103);
}

TEST_F(FileIO, AReadOnlyFileIsReadAndRefusesWrites)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    Put("ro.bin", "abc");
    ::chmod((FDir / "ro.bin").c_str(), 0444);
    TBinaryFile f;
    AssignFile(f, Name("ro.bin"));
    // Opening succeeds without write permission; the refusal comes only with the first write.
    Reset(f, 1);
    EXPECT_EQ(IOResult(), 0);
    char buffer[3];
    BlockRead(f, buffer, 3);
    EXPECT_EQ(IOResult(), 0);
    BlockWrite(f, "x", 1);
    EXPECT_EQ(IOResult(), 5);
    CloseFile(f);
    // Both the closed file and the negative position are wrong here; the closed file is reported,
    // 103 and not 131.
    Seek(f, -1);
    EXPECT_EQ(IOResult(), 103);
}

TEST_F(FileIO, TextWritesCrLfWidthsAndNumbers)
{
    TextFile t;
    AssignFile(t, Name("out.txt"));
    Rewrite(t);
    Writeln(t, "Joint");
    Write(t, "ab", 5);
    Write(t, u'|');
    Write(t, 42);
    Write(t, -7, 4);
    // Twelve digits in a width of 13 give one leading space.
    Write(t, Int64(123456789012), 13);
    Writeln(t);
    Writeln(t, 5u, 3);
    Writeln(t, 3.14159, 8, 2);
    // Without a width a real takes the exponent form, with a space where a minus would stand.
    Writeln(t, 1.5);
    // The width sets the number of digits: 10 characters leave room for one decimal, "-2.0E+0000".
    Writeln(t, -2.0, 10);
    Writeln(t, "Béton armé");
    CloseFile(t);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(Bytes("out.txt"),
              "Joint\r\n"
              "   ab|42  -7 123456789012\r\n"
              "  5\r\n"
              "    3.14\r\n"
              " 1.50000000000000E+0000\r\n"
              "-2.0E+0000\r\n"
              "B\xE9ton arm\xE9\r\n");

    Append(t);
    Writeln(t, "more");
    CloseFile(t);
    EXPECT_EQ(Bytes("out.txt").substr(Bytes("out.txt").size() - 6), "more\r\n");

    TextFile missing;
    AssignFile(missing, Name("none.txt"));
    // Append does not create a file: a missing one gives code 2.
    Append(missing);
    EXPECT_EQ(IOResult(), 2);
}

TEST_F(FileIO, BytesGoToTheFileAsTheyStandAndInOrder)
{
    const std::string longText(200 * 1024, 'x');
    TextFile t;
    AssignFile(t, Name("bytes.txt"));
    Rewrite(t);
    Write(t, "B\u00e9ton ");
    // Write turns the character U+00E9 into the single byte E9, while WriteBytes passes the byte
    // E9 through; both end up the same in the file.
    WriteBytes(t, "arm\xE9\r\n");
    WriteBytes(t, longText);
    Writeln(t, "end");
    CloseFile(t);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(Bytes("bytes.txt"), "B\xE9ton arm\xE9\r\n" + longText + "end\r\n");

    TextFile input;
    AssignFile(input, Name("bytes.txt"));
    Reset(input);
    WriteBytes(input, "no");
    EXPECT_EQ(IOResult(), 105);  // not open for output
    CloseFile(input);
}

TEST_F(FileIO, TextReadsLinesNumbersAndEnds)
{
    Put("in.txt", "first line\nsecond\r\n  12  -3.5\n\t7e2 x\r\nlast");
    TextFile t;
    AssignFile(t, Name("in.txt"));
    Reset(t);
    String line;
    Readln(t, line);
    EXPECT_EQ(line, "first line");
    char16_t c;
    // Takes one character off the line, so the next Readln gives the rest, "econd".
    Read(t, c);
    EXPECT_EQ(c, u's');
    Readln(t, line);
    EXPECT_EQ(line, "econd");
    Integer i = 0;
    double d = 0;
    Extended e = 0;
    Read(t, i);
    Read(t, d);
    EXPECT_TRUE(Eoln(t));      // a number leaves the line end after it
    Read(t, e);                // skips the line end and the tab
    EXPECT_EQ(i, 12);
    EXPECT_EQ(d, -3.5);
    EXPECT_EQ(e, 700.0L);
    EXPECT_EQ(IOResult(), 0);
    Read(t, i);                // "x" is no number
    EXPECT_EQ(i, 0);
    EXPECT_EQ(IOResult(), 106);
    // The bad word was consumed along with the error, so the reading stands at the line end.
    EXPECT_TRUE(Eoln(t));
    Readln(t);
    Read(t, line);
    EXPECT_EQ(line, "last");
    EXPECT_TRUE(Eof(t));
    EXPECT_TRUE(Eoln(t));
    Readln(t, line);           // at the end: empty, no error
    EXPECT_EQ(line, "");
    // At the end of the file a number reads as 0 without an error, unlike the "x" above.
    Read(t, i);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(IOResult(), 0);
    Writeln(t, "x");           // not open for output
    EXPECT_EQ(IOResult(), 105);
    CloseFile(t);
}

TEST_F(FileIO, TextLoopOverLinesWithAnyLineEnd)
{
    // CR LF counts as one line end, a lone LF or CR as one too, and the last line end starts no
    // fifth line.
    Put("lines.txt", "a\r\n\nb\rc\r\n");
    TextFile t;
    AssignFile(t, Name("lines.txt"));
    Reset(t);
    std::vector<String> lines;
    while (!Eof(t)) {
        String s;
        Readln(t, s);
        lines.push_back(s);
    }
    CloseFile(t);
    EXPECT_EQ(lines, (std::vector<String>{"a", "", "b", "c"}));
    EXPECT_EQ(IOResult(), 0);
}

TEST_F(FileIO, AnErrorEndsAReadLoop)
{
    Put("numbers.txt", "1 2 x 4\r\n5\r\n");
    TextFile t;
    AssignFile(t, Name("numbers.txt"));
    Reset(t);
    std::vector<Integer> read;
    int rounds = 0;
    // Eof is true while an error is pending, so the loop stops after 1, 2 and the failed "x", and
    // 4 and 5 are not read. The limit of 100 ends the test should that rule break.
    while (!Eof(t) && ++rounds < 100) {
        Integer value = -1;
        Read(t, value);
        read.push_back(value);
    }
    CloseFile(t);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(read, (std::vector<Integer>{1, 2, 0}));
    EXPECT_EQ(IOResult(), 106);

    Put("data.bin", "abcdef");
    TBinaryFile b;
    AssignFile(b, Name("data.bin"));
    Reset(b, 2);
    EXPECT_FALSE(Eof(b));
    Seek(b, -1);               // error 131, the position stays at the start
    EXPECT_TRUE(Eof(b));
    CloseFile(b);
    EXPECT_EQ(IOResult(), 131);
}

TEST_F(FileIO, UnclosedTextFileStillWritesItsText)
{
    {
        TextFile t;
        AssignFile(t, Name("scope.txt"));
        Rewrite(t);
        Writeln(t, "kept");
    }
    // Read after the block, as the text has to be in the file once the variable's lifetime ends.
    EXPECT_EQ(Bytes("scope.txt"), "kept\r\n");
}
