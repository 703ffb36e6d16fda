/*
 * Keeps ordered lists of pointers, strings and bits, and converts text between bytes and UTF-16.
 * TStrings builds names and values, delimited text and line handling on a few basic operations
 * such as Get, Insert and Delete, which TStringList supplies over a vector of string and object
 * pairs. Loading runs from stream bytes through DecodeText and SetText to Add, and saving runs
 * back through Text and EncodeText. Bulk changes sit between BeginUpdate and EndUpdate, whose
 * shared counter holds back TStringList's change events until the outermost pair closes. A sorted
 * TStringList relies on its items staying in CompareStrings order, since Find searches by halving.
 */
#include "platform/rtl/Lists.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

String IndexMessage(Integer index)
{
    return StringReplace(SListIndexError, "%d", IntToStr(index), 0);
}

}  // namespace

// ---------------------------------------------------------------- TList

void TList::CheckIndex(Integer index) const
{
    if (index < 0 || index >= Count())
        throw EListError(IndexMessage(index));
}

Integer TList::Add(void* item)
{
    Insert(Count(), item);
    return Count() - 1;
}

void TList::Insert(Integer index, void* item)
{
    // An index equal to Count() is allowed and appends; Add relies on that.
    if (index < 0 || index > Count())
        throw EListError(IndexMessage(index));
    FItems.insert(FItems.begin() + index, item);
    // FCapacity is a figure kept apart from the vector's own capacity, and it must not fall below
    // Count().
    FCapacity = std::max(FCapacity, Count());
    if (item)
        Notify(item, lnAdded);
}

void TList::Delete(Integer index)
{
    CheckIndex(index);
    void* item = FItems[static_cast<size_t>(index)];
    // The item leaves the list before Notify runs, so a handler sees the list without it. Null
    // entries go without notice.
    FItems.erase(FItems.begin() + index);
    if (item)
        Notify(item, lnDeleted);
}

Integer TList::Remove(void* item)
{
    Integer index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    Integer index = IndexOf(item);
    if (index < 0)
        return nullptr;
    FItems.erase(FItems.begin() + index);
    // Reported as lnExtracted rather than lnDeleted, so a handler can tell an item handed back to
    // the caller from one that was dropped.
    Notify(item, lnExtracted);
    return item;
}

Integer TList::IndexOf(void* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

void* TList::Items(Integer index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TList::SetItems(Integer index, void* item)
{
    CheckIndex(index);
    void* old = FItems[static_cast<size_t>(index)];
    if (old == item)
        return;
    // The new item is in place before either notice goes out, and the old one is reported first.
    // Storing the same pointer again reports nothing.
    FItems[static_cast<size_t>(index)] = item;
    if (old)
        Notify(old, lnDeleted);
    if (item)
        Notify(item, lnAdded);
}

void TList::SetCount(Integer count)
{
    if (count < 0)
        throw EListError(StringReplace("List count out of bounds (%d)", "%d", IntToStr(count), 0));
    // Shrinking goes through Delete from the end, so each non-null item is reported: from 5 to 3
    // it deletes index 4, then 3. Growing fills up with nulls, which aren't reported.
    while (Count() > count)
        Delete(Count() - 1);
    FItems.resize(static_cast<size_t>(count), nullptr);
    FCapacity = std::max(FCapacity, count);
}

void TList::SetCapacity(Integer capacity)
{
    if (capacity < Count())
        throw EListError(StringReplace("List capacity out of bounds (%d)", "%d", IntToStr(capacity), 0));
    FCapacity = capacity;
    // reserve never shrinks the vector, so a lower capacity changes only the figure in FCapacity.
    FItems.reserve(static_cast<size_t>(capacity));
}

void TList::Exchange(Integer index1, Integer index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

void TList::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    void* item = FItems[static_cast<size_t>(curIndex)];
    FItems.erase(FItems.begin() + curIndex);
    // newIndex is the item's final position, counted after the removal: moving 0 to 2 in A B C D
    // gives B C D, then B C A D. No notice is sent, as the contents stay the same.
    FItems.insert(FItems.begin() + newIndex, item);
}

void TList::Sort(const std::function<int(void*, void*)>& compare)
{
    // A negative result puts a before b. Items that compare equal keep their order.
    std::stable_sort(FItems.begin(), FItems.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

void TList::Clear()
{
    // Going through SetCount makes Delete report the items; clearing the vector directly would
    // skip that.
    SetCount(0);
    FCapacity = 0;
}

void TList::Pack()
{
    // Nulls were not reported when they came in, so they leave without Notify too. FCapacity stays
    // as it was.
    std::erase(FItems, nullptr);
}

void TList::Notify(void* /*item*/, TListNotification /*action*/) {}

// ---------------------------------------------------------------- text encodings

namespace {
const std::string Utf8Mark = "\xEF\xBB\xBF", LittleEndianMark = "\xFF\xFE", BigEndianMark = "\xFE\xFF";

String DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return String(text);
}

std::string EncodeUtf16(const String& text, bool bigEndian)
{
    // The mark is written even for empty text, which therefore encodes to two bytes.
    std::string bytes = bigEndian ? BigEndianMark : LittleEndianMark;
    for (char16_t c : text.u16()) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
}  // namespace

TEncoding EncodingOfMark(const std::string& bytes, TEncoding otherwise)
{
    if (bytes.starts_with(Utf8Mark)) return TEncoding::UTF8;
    if (bytes.starts_with(LittleEndianMark)) return TEncoding::Unicode;
    if (bytes.starts_with(BigEndianMark)) return TEncoding::BigEndianUnicode;
    return otherwise;
}

String DecodeText(const std::string& bytes, TEncoding encoding)
{
    const TEncoding marked = EncodingOfMark(bytes, TEncoding::Default);
    std::string_view text(bytes);
    // Default stands for "no mark found" here. A mark in the data overrides the encoding the
    // caller asked for, and it is cut off so that it doesn't become part of the text.
    if (marked != TEncoding::Default) {
        text.remove_prefix(marked == TEncoding::UTF8 ? Utf8Mark.size() : 2);
        encoding = marked;
    }
    // Without a mark the bytes decide: valid UTF-8 is read as such, anything else as code page
    // 1252. Plain ASCII reads the same either way.
    if (encoding == TEncoding::UTF8OrDefault) encoding = IsValidUtf8(text) ? TEncoding::UTF8 : TEncoding::Default;
    switch (encoding) {
    case TEncoding::UTF8:
    case TEncoding::UTF8NoBOM: return String(Utf8ToUtf16(text));
    case TEncoding::Unicode: return DecodeUtf16(text, false);
    case TEncoding::BigEndianUnicode: return DecodeUtf16(text, true);
    default: return String(Cp1252ToUtf16(text));
    }
}

std::string EncodeText(const String& text, TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::UTF8: return Utf8Mark + text.ToUtf8();
    case TEncoding::UTF8NoBOM: return text.ToUtf8();
    case TEncoding::Unicode: return EncodeUtf16(text, false);
    case TEncoding::BigEndianUnicode: return EncodeUtf16(text, true);
    case TEncoding::UTF8OrDefault: {
        const std::string bytes = text.ToUtf8();
        // DecodeText recognises unmarked UTF-8 by its validity, so the mark is added only when the
        // bytes would fail that test.
        return IsValidUtf8(bytes) ? bytes : Utf8Mark + bytes;
    }
    default: return Utf16ToCp1252(text.u16());
    }
}

// ---------------------------------------------------------------- TStrings

TObject* TStrings::GetObject(Integer /*index*/) const { return nullptr; }

void TStrings::PutObject(Integer /*index*/, TObject* /*object*/) {}

void TStrings::Put(Integer index, const String& s)
{
    // Fetched before Delete, which takes the object away together with its string.
    TObject* object = GetObject(index);
    BeginUpdate();
    Delete(index);
    InsertObject(index, s, object);
    EndUpdate();
}

void TStrings::InsertObject(Integer index, const String& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

Integer TStrings::Add(const String& s)
{
    // The count before the insertion is the new item's index.
    Integer index = Count();
    Insert(index, s);
    return index;
}

Integer TStrings::AddObject(const String& s, TObject* object)
{
    Integer index = Add(s);
    PutObject(index, object);
    return index;
}

Integer TStrings::IndexOf(const String& s) const
{
    // Equality is whatever CompareStrings says, so in TStrings itself "ABC" finds "abc". The first
    // match wins.
    for (Integer i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* object) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

void TStrings::Exchange(Integer index1, Integer index2)
{
    BeginUpdate();
    // The first string and object are saved because the next two calls overwrite them.
    String s1 = Get(index1);
    TObject* o1 = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s1);
    PutObject(index2, o1);
    EndUpdate();
}

void TStrings::Move(Integer curIndex, Integer newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    String s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    // As in TList::Move, newIndex counts positions after this removal.
    Delete(curIndex);
    InsertObject(newIndex, s, object);
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    for (Integer i = 0; i < strings.Count(); ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& source)
{
    // Without this test Clear would empty the source before it could be copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(source);
    EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    // Compares the strings exactly, not through CompareStrings, and leaves the objects out.
    for (Integer i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

String TStrings::Names(Integer index) const
{
    const String s = Get(index);
    Integer p = Pos(String::FromChar(FNameValueSeparator), s);
    // Pos counts from 1 and gives 0 when nothing is found. With "=" as separator, "color=red" has
    // p = 6, so five characters are the name. A line without a separator has an empty name.
    return p > 0 ? Copy(s, 1, p - 1) : String();
}

Integer TStrings::IndexOfName(const String& name) const
{
    const String separator = String::FromChar(FNameValueSeparator);
    for (Integer i = 0; i < Count(); ++i) {
        const String s = Get(i);
        Integer p = Pos(separator, s);
        // Lines without a separator are passed over, even when the name asked for is empty.
        if (p > 0 && CompareStrings(Copy(s, 1, p - 1), name) == 0)
            return i;
    }
    return -1;
}

String TStrings::Values(const String& name) const
{
    Integer index = IndexOfName(name);
    // A missing name and a name with an empty value both give an empty string; IndexOfName tells
    // them apart.
    return index >= 0 ? ValueFromIndex(index) : String();
}

void TStrings::SetValue(const String& name, const String& value)
{
    Integer index = IndexOfName(name);
    // Setting an empty value removes the line, so "name=" can't be stored this way.
    if (value.IsEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const String line = name + FNameValueSeparator + value;
    if (index < 0)
        Add(line);
    else
        Put(index, line);
}

String TStrings::ValueFromIndex(Integer index) const
{
    const String s = Get(index);
    Integer p = Pos(String::FromChar(FNameValueSeparator), s);
    // Only the first separator splits, so "a=b=c" has the value "b=c".
    return p > 0 ? Copy(s, p + 1) : String();
}

void TStrings::SetValueFromIndex(Integer index, const String& value)
{
    // An empty value deletes the line, which shifts later indexes down by one; a loop that sets
    // values by index must allow for that.
    if (value.IsEmpty()) {
        Delete(index);
        return;
    }
    Put(index, Names(index) + FNameValueSeparator + value);
}

String TStrings::JoinDelimited(char16_t delimiter, char16_t quoteChar) const
{
    // One empty string is written as a pair of quotes, since an empty result would read back as a
    // list without items.
    if (Count() == 1 && Get(0).IsEmpty())
        return String(2, quoteChar);
    const String q = String::FromChar(quoteChar);
    String result;
    for (Integer i = 0; i < Count(); ++i) {
        String s = Get(i);
        // Blanks, control characters, quotes and delimiters would split or alter the item on
        // reading. With comma and double quote, the items a b, c"d and e become "a b","c""d",e.
        bool quote = std::any_of(s.u16().begin(), s.u16().end(), [&](char16_t c) {
            return c <= u' ' || c == quoteChar || c == delimiter;
        });
        if (quote)
            s = q + StringReplace(s, q, q + q, rfReplaceAll) + q;
        if (i > 0)
            result += delimiter;
        result += s;
    }
    return result;
}

// Items are separated by the delimiter or by blanks (any character up to the
// space); an item starting with the quote character runs to the matching
// quote, a doubled quote inside standing for one.
void TStrings::SplitDelimited(const String& text, char16_t delimiter, char16_t quoteChar)
{
    const std::u16string_view t = text.u16();
    const size_t n = t.size();
    // Zero is left out because it ends the whole text in the main loop below.
    auto isBlank = [](char16_t c) { return c >= 1 && c <= u' '; };
    size_t p = 0;
    auto skipBlanks = [&] { while (p < n && isBlank(t[p])) ++p; };

    BeginUpdate();
    Clear();
    skipBlanks();
    while (p < n && t[p] != 0) {
        std::u16string item;
        if (t[p] == quoteChar) {
            ++p;
            // An item whose closing quote is missing runs to the end of the text.
            while (p < n) {
                if (t[p] == quoteChar) {
                    // With a comma as delimiter, a "b ""c""", gives three items: a, then b "c",
                    // then an empty one for the trailing comma.
                    if (p + 1 < n && t[p + 1] == quoteChar) {
                        item += quoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += t[p++];
            }
        } else {
            // May take nothing: in a,,b the second item starts right at a delimiter and is added
            // empty. The delimiter is then consumed below, so the loop still moves on.
            while (p < n && t[p] > u' ' && t[p] != delimiter)
                item += t[p++];
        }
        Add(String(item));
        skipBlanks();
        if (p < n && t[p] == delimiter) {
            ++p;
            if (p == n)
                Add(String());   // a trailing delimiter ends with an empty item
            skipBlanks();
        }
    }
    EndUpdate();
}

String TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar); }
void TStrings::SetDelimitedText(const String& text) { SplitDelimited(text, FDelimiter, FQuoteChar); }
String TStrings::CommaText() const { return JoinDelimited(u',', u'"'); }
void TStrings::SetCommaText(const String& text) { SplitDelimited(text, u',', u'"'); }

String TStrings::Text() const
{
    String result;
    // The last line gets a break too, so a single empty string gives one break and differs from an
    // empty list, which gives empty text.
    for (Integer i = 0; i < Count(); ++i)
        result += Get(i) + "\r\n";
    return result;
}

void TStrings::SetText(const String& text)
{
    const std::u16string_view t = text.u16();
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < t.size()) {
        // CR, LF and CR LF each end one line: "a\r\n\nb" gives a, an empty line and b. A break at
        // the very end adds no further line, which matches what Text writes.
        size_t end = t.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = t.size();
        Add(String(t.substr(start, end - start)));
        start = end;
        if (start < t.size() && t[start] == u'\r')
            ++start;
        if (start < t.size() && t[start] == u'\n')
            ++start;
    }
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    // SetUpdateState runs before the count goes up, because TStringList's Changing fires only
    // while the count is 0.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count can't go negative.
    if (FUpdateCount == 0)
        return;
    // Counted down first, so that Changed sees 0 and fires once for the whole outermost block.
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool /*updating*/) {}

int TStrings::CompareStrings(const String& a, const String& b) const
{
    return AnsiCompareText(a, b);
}

void TStrings::RaiseIndexError(Integer index) const
{
    throw EStringListError(IndexMessage(index));
}

void TStrings::LoadFromStream(TStream& stream, TEncoding encoding)
{
    // Reads from the current position to the end, not the whole stream; a position past the end
    // counts as nothing to read.
    Int64 size = stream.Size() - stream.Position();
    std::string bytes(static_cast<size_t>(std::max<Int64>(size, 0)), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    SetText(DecodeText(bytes, encoding));
}

void TStrings::SaveToStream(TStream& stream, TEncoding encoding) const
{
    std::string bytes = EncodeText(Text(), encoding);
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

void TStrings::LoadFromFile(const String& fileName, TEncoding encoding)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file, encoding);
}

void TStrings::SaveToFile(const String& fileName, TEncoding encoding) const
{
    // The text is fully encoded before SaveBytesToFile is entered, so an exception during encoding
    // comes before that call.
    SaveBytesToFile(fileName, EncodeText(Text(), encoding));
}

// ---------------------------------------------------------------- TStringList

void TStringList::CheckIndex(Integer index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}

void TStringList::CheckNotSorted() const
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
}

String TStringList::Get(Integer index) const
{
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FString;
}

TObject* TStringList::GetObject(Integer index) const
{
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FObject;
}

void TStringList::Put(Integer index, const String& s)
{
    // Replacing a string in a sorted list could break the order Find depends on. PutObject has no
    // such check, as objects play no part in the order.
    CheckNotSorted();
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FString = s;
    Changed();
}

void TStringList::PutObject(Integer index, TObject* object)
{
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FObject = object;
    Changed();
}

void TStringList::Insert(Integer index, const String& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(Integer index, const String& s, TObject* object)
{
    CheckNotSorted();
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    InsertItem(index, s, object);
}

void TStringList::InsertItem(Integer index, const String& s, TObject* object)
{
    // Doesn't check for sorting or range. AddObject calls it directly with the position from Find,
    // which InsertObject would refuse on a sorted list.
    Changing();
    FList.insert(FList.begin() + index, TStringItem{s, object});
    Changed();
}

void TStringList::Delete(Integer index)
{
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list raises no change events.
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

Integer TStringList::Add(const String& s)
{
    return AddObject(s, nullptr);
}

Integer TStringList::AddObject(const String& s, TObject* object)
{
    Integer index = Count();
    // Find sets index even when it returns false, and then it is the place where s belongs. An
    // unsorted list skips Find and appends, so FDuplicates has no effect there.
    if (FSorted && Find(s, index)) {
        // The index of the existing string is returned, and the object passed in is not stored.
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

Integer TStringList::IndexOf(const String& s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    // Left unset here because Find assigns it on each call.
    Integer index;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(Integer index1, Integer index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
    Changed();
}

bool TStringList::Find(const String& s, Integer& index) const
{
    // The first of equal strings is found.
    Integer low = 0, high = Count();
    // Looks for the first item not below s. For b in a b b c: mid 2 moves high to 2, mid 1 moves
    // it to 1, mid 0 moves low to 1, and index 1 is the first b. Going on after a match is what
    // finds the first of equals.
    while (low < high) {
        Integer mid = (low + high) / 2;
        if (CompareStrings(FList[static_cast<size_t>(mid)].FString, s) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // When all items are below s this equals Count(), so the test on low must come before the item
    // is read.
    index = low;
    return low < Count() && CompareStrings(FList[static_cast<size_t>(low)].FString, s) == 0;
}

void TStringList::Sort()
{
    // Uses the same CompareStrings as Find, so the resulting order suits its search.
    CustomSort([](TStringList& list, Integer i, Integer j) {
        return list.CompareStrings(list.FList[static_cast<size_t>(i)].FString,
                                   list.FList[static_cast<size_t>(j)].FString);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    if (Count() < 2)
        return;
    // The compare function sees indexes into the list as it stands, so sort a
    // permutation first and then rearrange the items once.
    std::vector<Integer> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<Integer>(i);
    // For c a b the permutation becomes 1 2 0, meaning that item 1 goes first. The list must not
    // change while compare runs, as the indexes point into it.
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return compare(*this, a, b) < 0; });
    // Announced only after the comparing is done, just before the items are replaced.
    Changing();
    std::vector<TStringItem> sorted;
    sorted.reserve(FList.size());
    for (Integer i : order)
        sorted.push_back(FList[static_cast<size_t>(i)]);
    FList = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    // Sorted before the flag goes up, so that Find isn't used on unordered items. Turning the flag
    // off leaves the order as it is.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    // The comparison has just changed, so the old order may no longer fit it and Find could miss
    // strings.
    if (FSorted)
        Sort();
}

int TStringList::CompareStrings(const String& a, const String& b) const
{
    return FCaseSensitive ? CompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    // Stays silent inside an update block; EndUpdate raises the one event through SetUpdateState.
    if (UpdateCount() == 0 && OnChange)
        OnChange(*this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(*this);
}

// ---------------------------------------------------------------- TBits

void TBits::SetSize(Integer size)
{
    if (size < 0)
        throw EBitsError("Bits index out of range");
    // Bits added by growing are false; those cut off by shrinking are lost.
    FBits.resize(static_cast<size_t>(size), false);
}

bool TBits::Bits(Integer index) const
{
    if (index < 0 || index >= Size())
        throw EBitsError("Bits index out of range");
    return FBits[static_cast<size_t>(index)];
}

void TBits::SetBits(Integer index, bool value)
{
    if (index < 0)
        throw EBitsError("Bits index out of range");
    // Writing past the end grows the set, while reading there throws. Setting bit 9 in a set of 4
    // makes the size 10, with bits 4 to 8 false.
    if (index >= Size())
        SetSize(index + 1);
    FBits[static_cast<size_t>(index)] = value;
}

Integer TBits::OpenBit() const
{
    auto it = std::find(FBits.begin(), FBits.end(), false);
    // When no bit is clear, or the set is empty, this equals Size(): an index that SetBits accepts
    // but Bits refuses.
    return static_cast<Integer>(it - FBits.begin());
}
