/*
 * Exercises the pointer list, the string list, the bit set and the runtime's message texts through
 * their public calls. Most string list tests fill a list, change it and compare the whole content
 * through ListLines or one of the joined text forms, so a wrong order shows as well as a wrong
 * item. Steps within a test build on each other: the expected indexes depend on the calls before
 * them. The file tests work in a temporary folder and compare raw bytes on writing and decoded
 * text on reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysFormat.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Copies the lines into a vector, so that one comparison checks count, order and content together.
std::vector<String> ListLines(const TStrings& list)
{
    std::vector<String> lines;
    for (Integer i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Makes a recognisable object pointer out of a number. It points to no object: the tests compare
// it and must not dereference it, nor let a list own and free it.
TObject* Tag(intptr_t n) { return reinterpret_cast<TObject*>(n); }

}  // namespace

TEST(List, AddInsertDeleteMoveAndErrors)
{
    int a = 1, b = 2, c = 3;
    TList list;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&c), 1);
    list.Insert(1, &b);
    EXPECT_EQ(list.IndexOf(&b), 1);
    list.Move(0, 2);   // b c a
    EXPECT_EQ(list.Items(0), &b);
    EXPECT_EQ(list.Last(), &a);
    list.Exchange(0, 2);   // a c b
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Remove(&c), 1);
    EXPECT_EQ(list.Remove(&c), -1);
    EXPECT_EQ(list.Count(), 2);

    // Subtracting x from y sorts in descending order: with a = 1 and b = 2 the result for (a, b)
    // is 1, so b comes first.
    list.Sort([](void* x, void* y) { return *static_cast<int*>(y) - *static_cast<int*>(x); });
    EXPECT_EQ(list.First(), &b);

    // Growing the count fills the new places with null pointers; Pack then takes them out, which
    // brings the count from 4 back to 2.
    list.SetCount(4);
    EXPECT_EQ(list.Items(3), nullptr);
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_GE(list.Capacity(), 2);

    // With two items the valid indexes are 0 and 1, so 2 is the first one out of range. FAIL is
    // reached if the call returns normally.
    try {
        list.Items(2);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Index de liste hors limites (2)");
    }
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, &a), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, NotifiesDescendantsOfAddedAndDeletedItems)
{
    // Overrides the hook the list calls on each change and keeps the item with the reason, in the
    // order of the calls.
    struct Recorder : TList {
        std::vector<std::pair<void*, TListNotification>> Log;
        void Notify(void* item, TListNotification action) override { Log.emplace_back(item, action); }
    };
    int a = 1, b = 2;
    Recorder list;
    list.Add(&a);
    list.Add(&b);
    // Extracting a moves b to index 0, so the Delete after it removes b. The two removals are told
    // apart by their notification: lnExtracted for an item handed back, lnDeleted for one dropped.
    list.Extract(&a);
    list.Delete(0);
    const std::vector<std::pair<void*, TListNotification>> expected = {
        {&a, lnAdded}, {&b, lnAdded}, {&a, lnExtracted}, {&b, lnDeleted}};
    EXPECT_EQ(list.Log, expected);
}

TEST(StringList, UnsortedIsCaseInsensitiveByDefault)
{
    TStringList list;
    list.Add("Béton");
    list.AddObject("acier", Tag(7));
    // The comparison folds accented letters too, not just ASCII: É matches é.
    EXPECT_EQ(list.IndexOf("BÉTON"), 0);
    EXPECT_EQ(list.IndexOf("ACIER"), 1);
    EXPECT_EQ(list.Objects(1), Tag(7));
    EXPECT_EQ(list.IndexOfObject(Tag(7)), 1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ACIER"), -1);

    // The object travels with its string: Tag(7) was added with "acier" and is found at index 0
    // after the exchange.
    list.Exchange(0, 1);
    EXPECT_EQ(ListLines(list), (std::vector<String>{"acier", "Béton"}));
    EXPECT_EQ(list.Objects(0), Tag(7));
    try {
        list.Get(5);
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Index de liste hors limites (5)");
    }
}

TEST(StringList, SortedWithEachDuplicatesMode)
{
    struct Case {
        TDuplicates Mode;
        std::vector<String> Expected;
        bool Raises;
    };
    // What becomes of "b" when "B" is already there: dupIgnore drops it, dupAccept puts it in
    // front of its equal, dupError raises and leaves the list as it was.
    const Case cases[] = {
        {dupIgnore, {"a", "B", "c"}, false},
        {dupAccept, {"a", "b", "B", "c"}, false},
        {dupError, {"a", "B", "c"}, true},
    };
    for (const Case& c : cases) {
        TStringList list;
        // Both settings are made while the list is empty, so that every Add goes through the
        // sorted insertion.
        list.SetDuplicates(c.Mode);
        list.SetSorted(true);
        list.Add("c");
        list.Add("B");
        list.Add("a");
        if (c.Raises)
            EXPECT_THROW(list.Add("b"), EStringListError);
        else
            list.Add("b");   // equal to "B" without regard to case
        EXPECT_EQ(ListLines(list), c.Expected) << c.Mode;
        // Find reports a position even when it fails: the place where the string would be
        // inserted. "C" matches "c", the last item; "bb" is not found but belongs just before "c",
        // which gives the same index.
        Integer index = -1;
        EXPECT_TRUE(list.Find("C", index));
        EXPECT_EQ(index, list.Count() - 1);
        EXPECT_FALSE(list.Find("bb", index));
        EXPECT_EQ(index, list.Count() - 1);
        // A caller may not choose the position in a sorted list, since that could break the order.
        EXPECT_THROW(list.Insert(0, "z"), EStringListError);
    }
}

TEST(StringList, SortAndCustomSort)
{
    TStringList list;
    list.SetCommaText("10,9,100,b,A");
    // Numbers sort as text here: "100" comes before "9" because the first characters decide.
    list.Sort();
    EXPECT_EQ(list.CommaText(), "10,100,9,A,b");
    list.SetCaseSensitive(true);
    list.Sort();
    EXPECT_EQ(list.CommaText(), "10,100,9,A,b");
    // The callback is given indexes, not strings, and must read the items from the list it is
    // passed. Texts that are no number count as 1000, so they go behind 9, 10 and 100; A and b
    // compare equal and are expected in the order they had.
    list.CustomSort([](TStringList& l, Integer i, Integer j) {
        return StrToIntDef(l[i], 1000) - StrToIntDef(l[j], 1000);
    });
    EXPECT_EQ(list.CommaText(), "9,10,100,A,b");
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    list.SetText("Width=10\r\nheight=20\r\nplain line\r\nEmpty=\r\n");
    EXPECT_EQ(list.Values("HEIGHT"), "20");
    EXPECT_EQ(list.IndexOfName("empty"), 3);
    // A line without a separator has neither a name nor a value; both come back empty instead of
    // raising.
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.ValueFromIndex(0), "10");
    // The name is found without regard to case, and the whole line is rewritten with the caller's
    // spelling: "Width=10" becomes "width=11".
    list.SetValue("width", "11");
    EXPECT_EQ(list[0], "width=11");
    // An unknown name is appended; the four lines loaded above make its index 4.
    list.SetValue("Depth", "5");
    EXPECT_EQ(list[4], "Depth=5");
    list.SetValue("height", "");   // an empty value removes the line
    EXPECT_EQ(list.IndexOfName("height"), -1);
    // Once the separator is a colon, "Key:a=b" splits there and the equals sign is part of the
    // value.
    list.SetNameValueSeparator(u':');
    list.Add("Key:a=b");
    EXPECT_EQ(list.Values("key"), "a=b");
}

TEST(StringList, CommaTextBothWays)
{
    struct Case {
        std::vector<String> Items;
        String Text;
    };
    // Items holding a blank, a comma, a quote or a tab are quoted, with inner quotes doubled. An
    // empty item at the end shows as a trailing comma, but a list of just one empty item needs the
    // quotes to differ from an empty list.
    const Case written[] = {
        {{"a", "b c", "d,e", "say \"hi\"", ""}, "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\","},
        {{""}, "\"\""},
        {{}, ""},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const Case& c : written) {
        TStringList list;
        for (const String& s : c.Items)
            list.Add(s);
        EXPECT_EQ(list.CommaText(), c.Text);
    }
    // Reading is lenient: blanks around items are skipped, a closing quote ends the item even with
    // no separator after it, and a missing closing quote lets the item run to the end of the text.
    const Case read[] = {
        {{"a", "b c", "d,e", "say \"hi\"", ""}, "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\","},
        {{"a", "b", "c"}, "  a b,c  "},   // blanks separate too
        {{"x", "", "y"}, "x,,y"},
        {{"open", "rest"}, "\"open\"rest"},
        {{"unterminated"}, "\"unterminated"},
        {{}, "   "},
    };
    for (const Case& c : read) {
        TStringList list;
        list.SetCommaText(c.Text);
        EXPECT_EQ(ListLines(list), c.Items) << c.Text;
    }
    TStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    list.SetDelimitedText("a;'b;c';d");
    EXPECT_EQ(ListLines(list), (std::vector<String>{"a", "b;c", "d"}));
    EXPECT_EQ(list.DelimitedText(), "a;'b;c';d");
    // CommaText keeps to commas and double quotes whatever delimiter and quote are set, so "b;c"
    // needs no quoting here.
    EXPECT_EQ(list.CommaText(), "a,b;c,d");
}

TEST(StringList, TextUsesCrLfAndReadsAnyLineEnd)
{
    struct Case {
        String Text;
        std::vector<String> ListLines;
    };
    // A line end closes a line and does not open another: "a\nb\n" is two lines, and a lone line
    // end is one empty line. A bare carriage return counts as a line end too.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(ListLines(list), c.ListLines);
    }
    TStringList list;
    list.SetText("a\nb");
    // Text puts a line end after the last line as well, so the text read back is longer than the
    // one set.
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, UpdateBlocksChangeEventsUntilTheOutermostEnd)
{
    TStringList list;
    std::vector<std::string> log;
    list.OnChanging = [&](TStrings&) { log.push_back("changing"); };
    list.OnChange = [&](TStrings&) { log.push_back("change"); };
    list.Add("a");
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));
    log.clear();
    // Two nested updates around two changes yield one pair of events. The first EndUpdate just
    // lowers the depth; "change" comes with the second.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"changing"}));
    list.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));
}

TEST(StringList, AssignMoveAndAddStrings)
{
    TStringList source;
    source.AddObject("one", Tag(1));
    source.AddObject("two", Tag(2));
    TStringList copy;
    copy.Add("old");
    copy.Assign(source);
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_EQ(copy.Objects(1), Tag(2));
    // The copy now reads one, two, one, two; moving the first item to index 3 gives two, one, two,
    // one, with Tag(1) carried along.
    copy.AddStrings(source);
    copy.Move(0, 3);
    EXPECT_EQ(ListLines(copy), (std::vector<String>{"two", "one", "two", "one"}));
    EXPECT_EQ(copy.Objects(3), Tag(1));
}

TEST(StringList, FilesInAnsiAndUtf8)
{
    TempFolder dir;
    TStringList list;
    list.Add("Béton €");
    list.Add("Ω");   // not in Windows-1252
    list.SaveToFile(dir / "ansi.txt");
    // In Windows-1252 é is the byte E9 and the euro sign 80. The omega has no byte there and is
    // written as a question mark, so this form loses it.
    EXPECT_EQ(ReadAllBytes(dir / "ansi.txt"), "B\xE9ton \x80\r\n?\r\n");
    list.SaveToFile(dir / "utf8.txt", TEncoding::UTF8);
    EXPECT_EQ(ReadAllBytes(dir / "utf8.txt"), "\xEF\xBB\xBF" "Béton €\r\nΩ\r\n");

    TStringList loaded;
    loaded.LoadFromFile(dir / "utf8.txt");   // the byte-order mark decides
    EXPECT_TRUE(loaded.Equals(list));
    loaded.LoadFromFile(dir / "ansi.txt");
    EXPECT_EQ(loaded[0], "Béton €");
    // Written without a byte-order mark, so the encoding passed to the load has to decide.
    WriteAllBytes(dir / "plain.txt", "Ω\nx");
    loaded.LoadFromFile(dir / "plain.txt", TEncoding::UTF8);
    EXPECT_EQ(ListLines(loaded), (std::vector<String>{"Ω", "x"}));

    TMemoryStream stream;
    // Four bytes ahead of the text stand for content that belongs to someone else: they must not
    // turn up in the loaded lines.
    stream.WriteBuffer("skip", 4);
    list.SaveToStream(stream);
    stream.SetPosition(4);   // loads from the position on
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Text(), "Béton €\r\n?\r\n");
}

// A file read as UTF-8 where its bytes are UTF-8 and as Windows-1252 where they are not; a text
// written as plain UTF-8, marked only where it holds a byte that is no UTF-8.
TEST(StringList, FilesInUtf8OrAnsi)
{
    TempFolder dir;
    // The UTF-16 bytes are given with their length, 8, because they contain zero bytes that would
    // end a plain C string.
    const struct {
        const char* What;
        std::string Bytes;
        const char* Text;
    } read[] = {
        {"UTF-8", "\xCF\x83\xE2\x89\xA4" "1 \xD0\x96\xD1\x83\xD0\xBA\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n", "σ≤1 Жук\r\n中文\r\n"},
        {"Windows-1252", "\xC9t\xE9 \x80\r\n", "Été €\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\x89t\xC3\xA9\n", "Été\r\n"},
        {"UTF-16 with its mark", std::string("\xFF\xFE\xC9\x00t\x00\n\x00", 8), "Ét\r\n"},
        {"ASCII", "plain\r\n", "plain\r\n"},
    };
    for (const auto& c : read) {
        WriteAllBytes(dir / "read.txt", c.Bytes);
        TStringList loaded;
        loaded.LoadFromFile(dir / "read.txt", TEncoding::UTF8OrDefault);
        EXPECT_EQ(loaded.Text(), c.Text) << c.What;
    }

    TStringList list;
    list.Add("σ≤1 Жук 中文");
    list.Add("Été");
    list.SaveToFile(dir / "plain.txt", TEncoding::UTF8OrDefault);
    EXPECT_EQ(ReadAllBytes(dir / "plain.txt"), "σ≤1 Жук 中文\r\nÉté\r\n");
    // EscapedByte gives the character that stands for one raw byte in a string; saving writes the
    // byte C9 itself again.
    list.Add(String(std::u16string{u'x', EscapedByte(0xC9)}));   // a byte that is no UTF-8
    list.SaveToFile(dir / "marked.txt", TEncoding::UTF8OrDefault);
    EXPECT_EQ(ReadAllBytes(dir / "marked.txt"), "\xEF\xBB\xBF" "σ≤1 Жук 中文\r\nÉté\r\nx\xC9\r\n");
    TStringList loaded;
    // The mark lets the file load as UTF-8 in spite of the stray byte, which returns as the same
    // escaped character, so the lists are equal.
    loaded.LoadFromFile(dir / "marked.txt", TEncoding::UTF8OrDefault);
    EXPECT_TRUE(loaded.Equals(list));
}

TEST(Bits, GrowOnSetAndFindOpenBit)
{
    TBits bits;
    EXPECT_EQ(bits.OpenBit(), 0);
    bits.SetBits(0, true);
    // Setting a bit beyond the end grows the set to just hold it: index 2 makes the size 3 and
    // leaves bit 1 clear.
    bits.SetBits(2, true);
    EXPECT_EQ(bits.Size(), 3);
    EXPECT_EQ(bits.OpenBit(), 1);
    bits.SetBits(1, true);
    // With all three bits set, the first open bit is the size itself, one past the end.
    EXPECT_EQ(bits.OpenBit(), 3);
    EXPECT_TRUE(bits.Bits(2));
    // Reading does not grow the set as writing does: index 3 is out of range at size 3.
    EXPECT_THROW(bits.Bits(3), EBitsError);
    EXPECT_THROW(bits.SetBits(-1, true), EBitsError);
    // Shrinking keeps bit 0, which is set, so the open bit is again the size, now 1.
    bits.SetSize(1);
    EXPECT_EQ(bits.OpenBit(), 1);
}

// The runtime's messages as the program shows them.
TEST(RtlConsts, MessagesInTheProgramsLanguage)
{
    EXPECT_EQ(ListIndexErrorMessage(7), String("Index de liste hors limites (7)"));
    EXPECT_EQ(String(SOutOfResourcesTimers), String("Pas assez de timers disponibles"));
    // The arguments fill the placeholders of the message constants in order.
    EXPECT_EQ(Format(SInvalidFileName, {String("a?b")}), String("Nom de fichier incorrect - a?b"));
    EXPECT_EQ(Format(SOutOfRange, {1, 10}), String("La valeur doit être comprise entre 1 et 10"));
    EXPECT_EQ(String(SUnknownValue), String("(inconnu)"));
}
