/*
 * Keeps ini files as lists of lines, so that a change touches only the lines it concerns, and
 * finds sections and keys through an index of capitalised names to line numbers. TIniLines owns
 * both lines and index; a change either adjusts the index or drops it, and the next lookup builds
 * it again. TCustomIniFile builds the typed reads and writes on the virtual string calls. TIniFile
 * loads the file for each call and saves after a change, while TMemIniFile holds one TIniLines
 * from construction on and writes it in UpdateFile. Texts pass through ValueWritten going in and
 * ValueRead coming out, under the same TIniValues.
 */
#include "platform/rtl/IniFiles.h"

#include <optional>
#include <unordered_set>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/Streams.h"

namespace {

// The name of a section header line ("[name]", blanks allowed around).
bool IsSectionLine(const String& line, String& name)
{
    const String t = TrimLeft(line);
    if (t.IsEmpty() || t[1] != u'[')
        return false;
    // The first "]" ends the name and the rest of the line is ignored: "[a] x=1" is the header of
    // "a", and "[]" has an empty name. Without a "]" the line is no header, so "[a=1" counts as a
    // key line with the key "[a".
    int close = Pos("]", t);
    if (close == 0)
        return false;
    name = Trim(Copy(t, 2, close - 2));
    return true;
}

bool IsSectionLine(const String& line)
{
    String ignored;
    return IsSectionLine(line, ignored);
}

String StripQuotes(const String& value)
{
    const int n = value.Length();
    // The length test keeps a lone quote character from being taken for a pair. Both ends must be
    // the same character, and just one pair goes: "'x'" in double quotes keeps its single quotes.
    if (n >= 2 && value[1] == value[n] && (value[1] == u'"' || value[1] == u'\''))
        return Copy(value, 2, n - 2);
    return value;
}

// A value in double quotes, its text written as a name is shown: the text, where it is exactly
// the text shown (which an older file's value in quotes, with a backslash, never is).
std::optional<String> ShownBetweenQuotes(const String& value)
{
    const int n = value.Length();
    if (n < 2 || value[1] != u'"' || value[n] != u'"')
        return std::nullopt;
    const String shown = Copy(value, 2, n - 2);
    const String text = NameOfShown(shown);
    // Only a text that shows as exactly these characters is accepted. For any other the empty
    // result makes TextOfExactIniValue fall back to plain quote stripping.
    return ShownName(text) == shown ? std::optional<String>(text) : std::nullopt;
}

// The text a key line holds, read as `values` says.
String ValueRead(const String& line, TIniValues values)
{
    switch (values) {
    // The first "=" ends the key, so "k= a=b" gives " a=b" here, blank included. The other two
    // ways start from the trimmed ValueOf.
    case TIniValues::AsWritten: return Copy(line, Pos("=", line) + 1);
    case TIniValues::Exact: return TextOfExactIniValue(TIniLines::ValueOf(line));
    default: return StripQuotes(TIniLines::ValueOf(line));
    }
}

// Only Exact changes the text on its way in. With the other settings a text goes in as given, so
// one written with blanks around it comes back without them when read as Trimmed.
String ValueWritten(const String& text, TIniValues values)
{
    return values == TIniValues::Exact ? ExactIniValue(text) : text;
}

// A line break inside a value would end the line and could start a section of
// its own: it is written as a blank.
String OneLine(const String& value)
{
    // Each of the two characters becomes a blank of its own, so a CR LF pair leaves two blanks.
    return StringReplace(StringReplace(value, "\r", " ", rfReplaceAll), "\n", " ", rfReplaceAll);
}

std::vector<String> LinesOf(const String& text)
{
    TStringList list;
    list.SetText(text);
    std::vector<String> lines;
    lines.reserve(static_cast<size_t>(list.Count()));
    for (Integer i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

String JoinLines(const TIniLines& content)
{
    String text;
    // The last line gets its CR LF too, and a file that had other line breaks is saved with CR LF
    // throughout.
    for (const String& line : content.Lines())
        text += line + "\r\n";
    return text;
}

// The form in which names are compared: "Main" and "MAIN" both become "MAIN". A name put into the
// index and a name looked up must both pass through here, or they will not meet.
std::u16string Upper(const String& name) { return std::u16string(AnsiUpperCase(name).u16()); }

}  // namespace

String ExactIniValue(const String& text)
{
    // A text stays bare only when neither showing it nor stripping quotes alters it. A text such
    // as 'a' with its single quotes would read back as a, so it is wrapped in double quotes.
    const bool plain = ShownName(text) == text && StripQuotes(text) == text;
    return plain ? text : "\"" + ShownName(text) + "\"";
}

String TextOfExactIniValue(const String& value)
{
    const String trimmed = Trim(value);
    return ShownBetweenQuotes(trimmed).value_or(StripQuotes(trimmed));
}

// ---------------------------------------------------------------- TIniLines

void TIniLines::SetLines(std::vector<String> lines)
{
    FLines = std::move(lines);
    // The index holds line numbers of the old lines, so it must go with them.
    FIndex.reset();
}

// Built on first use, even from const lookups, hence the mutable field. The reference, and any
// pointer into the index, ends with the next FIndex.reset().
TIniLines::TLineIndex& TIniLines::Index() const
{
    if (!FIndex) {
        FIndex.emplace();
        for (size_t i = 0; i < FLines.size(); ++i)
            IndexLine(*FIndex, static_cast<int>(i));
    }
    return *FIndex;
}

// Lines must come in file order without gaps, because Last and Prefix carry the current section
// over from one call to the next.
void TIniLines::IndexLine(TLineIndex& index, int i) const
{
    const String& line = FLines[static_cast<size_t>(i)];
    String name;
    if (IsSectionLine(line, name)) {
        const std::u16string upper = Upper(name);
        const auto [entry, first] = index.Sections.emplace(upper, TSectionLines{i, i + 1});
        index.Last = first ? &entry->second : nullptr;
        index.Prefix = upper + u'\n';
        return;
    }
    if (!index.Last)
        return;
    // Blank lines and comments extend the section as well, so End reaches up to the next header or
    // the end of the file.
    index.Last->End = i + 1;
    // emplace keeps an entry that is already there, which makes the first of two equal keys win.
    if (const String key = KeyOf(line); !key.IsEmpty())
        index.Keys.emplace(index.Prefix + Upper(key), i);
}

const TIniLines::TSectionLines* TIniLines::Section(const String& section) const
{
    // Header names are stored trimmed but the argument is compared as passed, so callers give it
    // without blanks around it.
    const TLineIndex& index = Index();
    const auto found = index.Sections.find(Upper(section));
    return found == index.Sections.end() ? nullptr : &found->second;
}

int TIniLines::FindSection(const String& section) const
{
    const TSectionLines* lines = Section(section);
    return lines ? lines->Header : -1;
}

int TIniLines::FindKey(const String& section, const String& key) const
{
    // Keys are indexed trimmed, so the name asked for is trimmed too. An empty one can never
    // match, because lines without a key are not indexed.
    const String name = Trim(key);
    if (name.IsEmpty())
        return -1;
    const TLineIndex& index = Index();
    const auto found = index.Keys.find(Upper(section) + u'\n' + Upper(name));
    return found == index.Keys.end() ? -1 : found->second;
}

String TIniLines::KeyOf(const String& line)
{
    const String t = TrimLeft(line);
    // The header test comes before the search for "=", so "[a=b]" is a section and not a key "[a".
    if (t.IsEmpty() || t[1] == u';' || IsSectionLine(t))
        return String();
    // An "=" at the very start gives an empty key, which callers treat like a line without any
    // "=".
    int equals = Pos("=", t);
    return equals > 0 ? Trim(Copy(t, 1, equals - 1)) : String();
}

String TIniLines::ValueOf(const String& line)
{
    return Trim(Copy(line, Pos("=", line) + 1));
}

void TIniLines::Append(const String& line)
{
    FLines.push_back(line);
    // A line at the end shifts no other, so an existing index just takes it in. Without one there
    // is nothing to update, as the next lookup reads all lines.
    if (FIndex)
        IndexLine(*FIndex, static_cast<int>(FLines.size()) - 1);
}

// A key line inside the section: the lines below it move down by one.
void TIniLines::InsertKeyLine(TLineIndex& index, int at, const String& line, const std::u16string& prefix)
{
    FLines.insert(FLines.begin() + at, line);
    // A key such as "[a]" turns the new line into a header that splits the section, so the index
    // is dropped instead of adjusted. The parameter index refers into FIndex and must not be used
    // after the reset.
    if (IsSectionLine(line)) {
        FIndex.reset();
        return;
    }
    // With "[A]", "x=1", "", "[B]", a new key of A goes in at 2: the End of A moves from 3 to 4,
    // and the Header of B from 3 to 4. Sections further up end before that position and keep their
    // numbers.
    for (auto& [name, section] : index.Sections) {
        if (section.Header >= at)
            ++section.Header;
        if (section.End >= at)
            ++section.End;
    }
    for (auto& [name, keyLine] : index.Keys)
        if (keyLine >= at)
            ++keyLine;
    // The caller's prefix is needed here, since index.Prefix names the last header of the file and
    // not the section written to.
    if (const String key = KeyOf(line); !key.IsEmpty())
        index.Keys.emplace(prefix + Upper(key), at);
}

bool TIniLines::Write(const String& section, const String& key, const String& value)
{
    const String cleanKey = Trim(OneLine(key));
    if (cleanKey.IsEmpty())
        return false;
    const String cleanValue = OneLine(value);
    TLineIndex& index = Index();
    const std::u16string name = Upper(section);
    const std::u16string prefix = name + u'\n';
    if (const auto found = index.Keys.find(prefix + Upper(cleanKey)); found != index.Keys.end()) {
        String& line = FLines[static_cast<size_t>(found->second)];
        // The key keeps the spelling it has in the file, but blanks around it and the "=" go:
        // writing 1 over "Name = 1" gives "Name=1" and counts as a change.
        const String newLine = KeyOf(line) + "=" + cleanValue;
        if (line == newLine)
            return false;
        line = newLine;
        // A new value can turn the line into a header, as when the key "[a" gets the value "b]".
        // The sections then differ from the index, which has to be rebuilt.
        if (IsSectionLine(line))
            FIndex.reset();
        return true;
    }
    const String newLine = cleanKey + "=" + cleanValue;
    const auto found = index.Sections.find(name);
    if (found == index.Sections.end()) {
        // One blank line sets a new section off from the text above, unless the file is empty or
        // already ends in a blank line.
        if (!FLines.empty() && !Trim(FLines.back()).IsEmpty())
            Append(String());
        Append("[" + Trim(OneLine(section)) + "]");
        Append(newLine);
        return true;
    }
    // After the section's last non-blank line, so a blank line before the
    // next section stays where it is.
    const TSectionLines lines = found->second;
    // End is one past the section's last line. The loop stops below the header at the latest, so a
    // section of nothing but blank lines gets its key directly under the header.
    int at = lines.End;
    while (at > lines.Header + 1 && Trim(FLines[static_cast<size_t>(at - 1)]).IsEmpty())
        --at;
    // Reaching the end of the file means this section holds the last line, so Last and Prefix
    // already describe it and Append can index the key.
    if (at == static_cast<int>(FLines.size()))
        Append(newLine);
    else
        InsertKeyLine(index, at, newLine, prefix);
    return true;
}

// Removes the first line of that key only. If the key stands twice in the section, the second line
// becomes the one that is found.
bool TIniLines::DeleteKey(const String& section, const String& key)
{
    int keyLine = FindKey(section, key);
    if (keyLine < 0)
        return false;
    FLines.erase(FLines.begin() + keyLine);
    FIndex.reset();
    return true;
}

bool TIniLines::EraseSection(const String& section)
{
    const TSectionLines* lines = Section(section);
    if (!lines)
        return false;
    // The range runs from the header to End, so comments and blank lines below the header go too.
    // The pointer lies inside the index and is therefore used before the reset. A later section of
    // the same name then becomes the first.
    FLines.erase(FLines.begin() + lines->Header, FLines.begin() + lines->End);
    FIndex.reset();
    return true;
}

void TIniLines::KeysOf(const String& section, TStrings& keys) const
{
    const TSectionLines* lines = Section(section);
    keys.BeginUpdate();
    keys.Clear();
    if (lines)
        for (int i = lines->Header + 1; i < lines->End; ++i) {
            // The lines are read instead of the index because the map has no file order and holds
            // names in capitals. A key that stands twice is added twice.
            const String key = KeyOf(FLines[static_cast<size_t>(i)]);
            if (!key.IsEmpty())
                keys.Add(key);
        }
    keys.EndUpdate();
}

void TIniLines::SectionNames(TStrings& sections) const
{
    TStringList names;   // each name once, as first written, letter case ignored
    std::unordered_set<std::u16string> seen;
    String name;
    // This also goes over the lines, to give the names in file order and as spelled there; seen
    // compares them in capitals.
    for (const String& line : FLines)
        if (IsSectionLine(line, name) && seen.insert(Upper(name)).second)
            names.Add(name);
    sections.Assign(names);
}

// ---------------------------------------------------------------- TCustomIniFile

void TCustomIniFile::ReadSectionValues(const String& section, TStrings& strings)
{
    TStringList keys;
    ReadSection(section, keys);
    strings.BeginUpdate();
    strings.Clear();
    // Values come through the virtual ReadString, so they are read by the same rule as single
    // reads. A descendant that loads its file per call loads it once more for each key.
    for (Integer i = 0; i < keys.Count(); ++i)
        strings.Add(keys[i] + "=" + ReadString(section, keys[i], String()));
    strings.EndUpdate();
}

bool TCustomIniFile::SectionExists(const String& section)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident)
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(Trim(ident)) >= 0;
}

Integer TCustomIniFile::ReadInteger(const String& section, const String& ident, Integer defaultValue)
{
    String text = ReadString(section, ident, String());
    // StrToIntDef gets hexadecimal in its "$" form: "0x1F" becomes "$1F" and gives 31.
    if (text.Length() > 2 && text[1] == u'0' && (text[2] == u'x' || text[2] == u'X'))
        text = "$" + Copy(text, 3);
    return StrToIntDef(text, defaultValue);
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, Integer value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool defaultValue)
{
    // Any integer other than 0 is true, so "2" reads as true, while a word such as "yes" is no
    // integer and gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadConverted(const String& section, const String& ident, double defaultValue,
                                     TTryConvert convert)
{
    const String text = ReadString(section, ident, String());
    double value = 0;
    // A missing key arrives as an empty text and gives the default, as does a text the parser
    // refuses. Dates and times share this path because their parsers fill a double too.
    // FormatSettings applies as it is at the time of the call, so a text written under other
    // settings may not read back.
    return !text.IsEmpty() && convert(text, value, FormatSettings) ? value : defaultValue;
}

double TCustomIniFile::ReadFloat(const String& section, const String& ident, double defaultValue)
{
    return ReadConverted(section, ident, defaultValue, TryStrToFloat);
}

void TCustomIniFile::WriteFloat(const String& section, const String& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const String& section, const String& ident, TDateTime defaultValue)
{
    return ReadConverted(section, ident, defaultValue, TryStrToDate);
}

void TCustomIniFile::WriteDate(const String& section, const String& ident, TDateTime value)
{
    WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const String& section, const String& ident, TDateTime defaultValue)
{
    return ReadConverted(section, ident, defaultValue, TryStrToTime);
}

void TCustomIniFile::WriteTime(const String& section, const String& ident, TDateTime value)
{
    WriteString(section, ident, TimeToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const String& section, const String& ident, TDateTime defaultValue)
{
    return ReadConverted(section, ident, defaultValue, TryStrToDateTime);
}

void TCustomIniFile::WriteDateTime(const String& section, const String& ident, TDateTime value)
{
    WriteString(section, ident, DateTimeToStr(value));
}

// ---------------------------------------------------------------- TIniFile

TIniLines TIniFile::Load() const
{
    TIniLines content;
    // A missing file counts as empty, so the first write creates it.
    if (!FileExists(FFileName))
        return content;
    TMemoryStream bytes;
    bytes.LoadFromFile(FFileName);   // an unreadable file raises rather than be overwritten later
    std::string data(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size()));
    content.SetLines(LinesOf(DecodeText(data, TEncoding::UTF8OrDefault)));
    return content;
}

// Written in UTF-8, with a byte-order mark where a value holds bytes that are no UTF-8 (a file
// name in another code page), so that it is read back as written rather than as Windows-1252.
void TIniFile::Save(const TIniLines& content) const
{
    // The whole content is written each time, and a failure is raised with its reason, so a caller
    // does not take a lost change for a saved one.
    if (const TSaveFailure failure = WriteWholeFile(FFileName, EncodeText(JoinLines(content), TEncoding::UTF8OrDefault)); failure.Error)
        throw EIniFileException("Unable to write to " + ShownName(FFileName) + ": " + SaveFailureText(failure));
}

String TIniFile::ReadString(const String& section, const String& ident, const String& defaultValue)
{
    const TIniLines content = Load();
    int line = content.FindKey(section, ident);
    // The default is for a missing key only. A key with nothing after its "=" gives an empty
    // string, and the default itself is returned without any stripping.
    return line >= 0 ? ValueRead(content.Lines()[static_cast<size_t>(line)], FValues) : defaultValue;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    TIniLines content = Load();
    // The file is saved only when a line changed, so writing the value already stored leaves the
    // file alone.
    if (content.Write(section, ident, ValueWritten(value, FValues)))
        Save(content);
}

void TIniFile::ReadSection(const String& section, TStrings& strings)
{
    Load().KeysOf(section, strings);
}

void TIniFile::ReadSections(TStrings& strings)
{
    Load().SectionNames(strings);
}

void TIniFile::EraseSection(const String& section)
{
    TIniLines content = Load();
    if (content.EraseSection(section))
        Save(content);
}

void TIniFile::DeleteKey(const String& section, const String& ident)
{
    TIniLines content = Load();
    if (content.DeleteKey(section, ident))
        Save(content);
}

// ---------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const String& fileName, TEncoding encoding, TIniValues values)
    : TCustomIniFile(fileName), FEncoding(encoding), FValues(values)
{
    // FEncoding is already set here and serves as the encoding of a file without a byte-order
    // mark.
    LoadValues();
}

void TMemIniFile::LoadValues()
{
    // Emptied first, so that a missing file, or one whose loading raises, does not leave the
    // previous content behind.
    FContent.SetLines({});
    if (!FileExists(FFileName))
        return;
    TMemoryStream bytes;
    bytes.LoadFromFile(FFileName);
    const std::string data(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size()));
    // A file that carries a byte-order mark is written back in the encoding it names.
    FEncoding = EncodingOfMark(data, FEncoding);
    FContent.SetLines(LinesOf(DecodeText(data, FEncoding)));
}

String TMemIniFile::ReadString(const String& section, const String& ident, const String& defaultValue)
{
    const int line = FContent.FindKey(section, ident);
    if (line < 0)
        return defaultValue;
    return ValueRead(FContent.Lines()[static_cast<size_t>(line)], FValues);
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    // Changes memory only. The destructor writes nothing, so the change is lost unless UpdateFile
    // follows.
    FContent.Write(section, ident, ValueWritten(value, FValues));
}

void TMemIniFile::ReadSection(const String& section, TStrings& strings)
{
    FContent.KeysOf(section, strings);
}

void TMemIniFile::ReadSections(TStrings& strings) { FContent.SectionNames(strings); }

void TMemIniFile::EraseSection(const String& section)
{
    FContent.EraseSection(section);
}

void TMemIniFile::DeleteKey(const String& section, const String& ident)
{
    FContent.DeleteKey(section, ident);
}

// Writes to the current FFileName, in the encoding given to the constructor or named by the mark
// of a loaded file.
void TMemIniFile::UpdateFile()
{
    TStringList list;
    GetStrings(list);
    list.SaveToFile(FFileName, FEncoding);
}

void TMemIniFile::GetStrings(TStrings& strings) const
{
    strings.BeginUpdate();
    strings.Clear();
    for (const String& line : FContent.Lines())
        strings.Add(line);
    strings.EndUpdate();
}

// Each string becomes one line, replacing the whole content, and SetLines drops the index of the
// old lines.
void TMemIniFile::SetStrings(const TStrings& strings)
{
    std::vector<String> lines;
    for (Integer i = 0; i < strings.Count(); ++i)
        lines.push_back(strings[i]);
    FContent.SetLines(std::move(lines));
}

// Without reload the content stays and the next UpdateFile writes it under the new name; the old
// file is left as it is. With reload, changes not yet written are dropped, even when the new file
// does not exist.
void TMemIniFile::Rename(const String& fileName, bool reload)
{
    FFileName = fileName;
    if (reload)
        LoadValues();
}
