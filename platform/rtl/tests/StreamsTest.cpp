/*
 * Checks the memory, string, file and resource streams by writing, seeking, reading, copying and
 * saving, then comparing sizes, positions, bytes and error texts. Reads and writes share one
 * position per stream, so the order of calls in a test decides what the later checks see. Memory
 * streams are judged by their raw bytes, files by reading them back once the writing stream has
 * left its block. Failures are expected as typed exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Takes the bytes from the start whatever the position, and does not move it. The explicit length
// keeps zero bytes that a C string would stop at.
std::string Content(TMemoryStream& m)
{
    return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

}  // namespace

TEST(MemoryStream, ReadWriteSeekAndSize)
{
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.Position(), 6);
    EXPECT_EQ(m.Size(), 6);
    // Seek returns the new position counted from the start: 6 - 2 = 4.
    EXPECT_EQ(m.Seek(-2, soFromEnd), 4);
    char two[2];
    EXPECT_EQ(m.Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_EQ(m.Read(two, 2), 0);   // at the end
    EXPECT_EQ(m.Seek(-3, soFromCurrent), 3);
    // A target before the start stops at 0; here 3 is the position left by the seek above.
    EXPECT_EQ(m.Seek(-10, soFromBeginning), 0);

    m.SetPosition(8);               // past the end: the gap reads as zeros
    m.WriteBuffer("z", 1);
    // The length 9 is spelt out because the literal holds zeros: six letters, zeros at 6 and 7,
    // "z" at 8.
    EXPECT_EQ(Content(m), std::string("abcdef\0\0z", 9));

    // Shrinking below the position, 9 here, pulls it back to the new end.
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2);
    EXPECT_EQ(Content(m), "ab");
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(MemoryStream, ShortReadRaisesWithPlatformText)
{
    TMemoryStream m;
    m.WriteBuffer("ab", 2);
    // One byte is left of the two asked for: Read may return fewer, ReadBuffer must raise.
    m.SetPosition(1);
    char buffer[4];
    try {
        m.ReadBuffer(buffer, 2);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST(MemoryStream, CopyFromAndStreamLoadSave)
{
    TStringStream source("0123456789");
    TMemoryStream dest;
    source.SetPosition(3);
    // Copying starts at the source's own position, 3, and leaves it at 7.
    EXPECT_EQ(dest.CopyFrom(source, 4), 4);
    EXPECT_EQ(Content(dest), "3456");
    EXPECT_EQ(dest.CopyFrom(source, 0), 10);   // 0: the whole source from its start
    EXPECT_EQ(Content(dest), "34560123456789");
    EXPECT_THROW(dest.CopyFrom(source, 1), EReadError);   // source exhausted

    TMemoryStream loaded;
    // Position 5 must not matter: loading takes the whole source and leaves the loaded stream at
    // its start.
    source.SetPosition(5);
    loaded.LoadFromStream(source);
    EXPECT_EQ(Content(loaded), "0123456789");
    EXPECT_EQ(loaded.Position(), 0);

    TMemoryStream target;
    target.WriteBuffer("xy", 2);
    loaded.SaveToStream(target);   // appended at the target's position
    EXPECT_EQ(Content(target), "xy0123456789");
}

TEST(StringStream, HoldsEightBitText)
{
    TStringStream s("Béton");
    EXPECT_EQ(s.Size(), 5);   // one byte per character
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(static_cast<Byte>(s.Memory()[1]), 0xE9);
    // A new string stream stands at 0, so writing without this seek would overwrite "Béton".
    s.Seek(0, soFromEnd);
    s.WriteString(" armé");
    EXPECT_EQ(s.DataString(), "Béton armé");
}

TEST(FileStream, CreateWriteReopenRead)
{
    TempFolder dir;
    const String name = dir / "data.bin";
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("hello world", 11);
        EXPECT_EQ(f.Size(), 11);
        f.SetSize(5);
        EXPECT_EQ(f.Position(), 5);
    }
    EXPECT_EQ(ReadAllBytes(dir / "data.bin"), "hello");
    {
        // Opening for read and write keeps the content, so the seek to the end makes the write an
        // append.
        TFileStream f(name, fmOpenReadWrite | fmShareDenyNone);
        f.Seek(0, soFromEnd);
        f.WriteBuffer("!", 1);
        // The append left the shared position at 6; back at 1, three bytes of "hello!" give "ell".
        f.SetPosition(1);
        char buffer[3];
        f.ReadBuffer(buffer, 3);
        EXPECT_EQ(std::string(buffer, 3), "ell");
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(Content(m), "hello!");
    m.SaveToFile(dir / "copy.bin");
    EXPECT_EQ(ReadAllBytes(dir / "copy.bin"), "hello!");

    {
        TFileStream again(name, fmCreate | fmShareExclusive);   // a share flag does not stop the create
        EXPECT_EQ(again.Size(), 0);
        again.WriteBuffer("new", 3);
    }
    EXPECT_EQ(ReadAllBytes(dir / "data.bin"), "new");

    TFileStream readOnly(name, fmOpenRead);
    EXPECT_THROW(readOnly.WriteBuffer("x", 1), EWriteError);
}

TEST(FileStream, FailuresNameTheFile)
{
    TempFolder dir;
    const String missing = dir / "missing.bin";
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        const String expected = "Cannot open file \"" + missing + "\". ";
        // Only the start is compared, since the system's reason follows it; Copy counts from 1.
        EXPECT_EQ(Copy(e.Message(), 1, Length(expected)), expected);
        EXPECT_GT(Length(e.Message()), Length(expected));   // followed by the system's reason
    }
    const String badFolder = dir / "no/such/folder.bin";
    try {
        TFileStream f(badFolder, fmCreate);
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        const String expected = "Cannot create file \"" + badFolder + "\". ";
        EXPECT_EQ(Copy(e.Message(), 1, Length(expected)), expected);
    }
    EXPECT_THROW(TFileStream(String(dir.Path()), fmOpenRead), EFOpenError);   // a folder is no file
}

// A memory stream and a string list saved to a file write it whole: a file with a second name is
// written in place, both names then holding the new content; on a full disk the file stays as it
// was and the error names it with the system's reason.
TEST(FileStream, SavingToAFileWritesItWholeOrNotAtAll)
{
    const SmallFileSystem disk(64);
    if (disk.Path().empty()) GTEST_SKIP() << "no small file system can be mounted here (it wants the superuser)";
    TMemoryStream stream;
    const std::string streamed(5000, 's');
    stream.WriteBuffer(streamed.data(), static_cast<Integer>(streamed.size()));
    TStringList list;
    // The text has no line break, but the list ends its line with CR LF when saved, so 5002 bytes
    // are expected.
    list.SetText(String(std::string(5000, 'l')));
    const struct {
        const char* Saver;
        std::function<void(const String&)> Save;
        std::string Saved;
    } cases[] = {{"memory stream", [&](const String& name) { stream.SaveToFile(name); }, streamed},
                 {"string list", [&](const String& name) { list.SaveToFile(name); }, std::string(5000, 'l') + "\r\n"}};
    for (const auto& c : cases) {
        WriteAllBytes(disk / "report.txt", "previous");
        // Both names lead to one file. A saver that wrote a new file and renamed it over the
        // second name would leave "previous" under the first, which the check below would catch.
        std::filesystem::create_hard_link(disk / "report.txt", disk / "second name.txt");
        c.Save(String(disk / "second name.txt"));
        EXPECT_EQ(ReadAllBytes(disk / "report.txt"), c.Saved) << c.Saver;
        // The next case creates this link again, which would throw if the name still existed.
        std::filesystem::remove(disk / "second name.txt");

        WriteAllBytes(disk / "report.txt", "previous");
        // The old content has to be on the disk before the space runs out.
        disk.Fill();
        try {
            c.Save(String(disk / "report.txt"));
            // Unlike FAIL, this does not leave the test, so the content check and the clean-up
            // still run.
            ADD_FAILURE() << c.Saver << ": saved on a full disk";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot create file \"" + String(disk / "report.txt") + "\". No space left on device")
                << c.Saver;
        }
        EXPECT_EQ(ReadAllBytes(disk / "report.txt"), "previous") << c.Saver;
        // Gives the space back, or the second case would start on a full disk.
        std::filesystem::remove(disk / "filler");
    }
}

TEST(ResourceStream, LooksUpRegisteredResourcesByNameAndType)
{
    const Byte bytes[] = {1, 2, 3};
    RegisterResource("TestGlyph", RT_RCDATA, bytes);
    // Name and type are both matched without regard to case, and the type has to agree as well as
    // the name.
    EXPECT_TRUE(ResourceExists("TESTGLYPH", "rcdata"));
    EXPECT_FALSE(ResourceExists("TestGlyph", "BITMAP"));

    TResourceStream r("testglyph", RT_RCDATA);
    EXPECT_EQ(r.Size(), 3);
    Byte read[3];
    r.ReadBuffer(read, 3);
    EXPECT_EQ(read[2], 3);
    EXPECT_THROW(r.WriteBuffer(read, 1), EStreamError);

    try {
        TResourceStream missing("NoSuchThing", RT_RCDATA);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NoSuchThing not found");
    }
}
