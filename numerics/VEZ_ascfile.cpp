/*
 * Writes and reads the ASC text layout through callbacks, so one implementation serves containers
 * of different kinds. Writing sends the header, the rows and the custom data through one
 * TTextFileWriter and closes it. An import first gets counts and flags from ReadASCHeader, then
 * walks the text with a single TTextScanner whose position carries over from names to rows to
 * custom data, so these must be read in that order. The target sees Resize, then Store for the
 * values, then Finish.
 */
#include "numerics/VEZ_ascfile.h"

#include "numerics/VEZ_filesys.h"
#include "numerics/VEZ_stringl.h"
#include "numerics/VEZ_xmlframe.h"
#include "platform/rtl/Exceptions.h"

String ASCComment(const String& comment, const char* component, const String& FName)
{
    return comment.IsEmpty() ? "Exported by VEZ " + String(component) + " component: " + ShownName(FName) : comment;
}

void WriteASCHeader(TTextFileWriter& f, const String& comment, Integer columns, Integer rows)
{
    // A line feed left in the comment would push the counts and flags down, while the import skips
    // exactly four lines.
    f.WriteLine(ToAnsi(ReplaceChar(comment, u'\n', u' ')));
    f.WriteLine(std::to_string(columns) + "\t;nr. of columns");
    f.WriteLine(std::to_string(rows) + "\t;nr. of rows");
    f.WriteLine("FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables");
}

void WriteASCCustomData(TTextFileWriter& f, const TStr2DArray& CustData)
{
    if (CustData.Length() < 2 || CustData[0].Length() == 0) return;
    f.WriteLine("<CUSTDATA>");
    for (int i = 0; i < CustData[0].Length(); ++i) {
        const std::string key = ToAnsi(CustData[0][i]);
        // A value column shorter than the key column is allowed: with 3 keys and 2 values the
        // third key is written with empty text.
        const String value = i < CustData[1].Length() ? CustData[1][i] : String();
        f.WriteLine("<" + key + ">" + ToAnsi(XMLEncodeText(value)) + "</" + key + ">");
    }
    f.WriteLine("</CUSTDATA>");
}

Integer WriteASCFile(const String& FName, const String& comment, Integer columns, Integer rows,
                     const std::function<std::string(Integer row)>& rowText, const TStr2DArray* CustData)
{
    try {
        TTextFileWriter f(FName);
        WriteASCHeader(f, comment, columns, rows);
        for (Integer r = 1; r <= rows; ++r) f.WriteLine(rowText(r));
        // A wrong column count is only noted in code, so that Close still runs and the rows stay
        // in the file.
        Integer code = 0;
        if (CustData && CustData->Length() > 0) {
            if (CustData->Length() != 2)
                code = -2;
            else
                WriteASCCustomData(f, *CustData);
        }
        f.Close();
        return code;
    } catch (const EInOutError& e) {
        // Code 2 comes from the TTextFileWriter constructor; failed writes carry 101 and go on to
        // the caller.
        if (e.ErrorCode == 2) return -1;
        throw;
    }
}

// Reads one name of the names line or of a row with the token scanner; the name
// itself is not kept.
static void SkipName(TTextScanner& in)
{
    String token;
    Byte state = 0;
    char ch;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 must
    // become 0x00E9, not 0xFFE9.
    while (in.NextChar(ch))
        if (NextTokenState(static_cast<char16_t>(static_cast<unsigned char>(ch)), u'"', token, state)) return;
}

// Changes A to Z only and keeps the length, so positions found in the lowered copy also hold in
// the original line.
static std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

static void ReadCustomData(TTextScanner& in, TStr2DArray& CustData)
{
    DynArray<String> keys, values;
    std::string line;
    bool found = false;
    while (!found && in.NextLine(line)) found = LowerAscii(line).find("<custdata>") != std::string::npos;
    std::vector<std::pair<String, String>> entries;
    while (found && in.NextLine(line)) {
        const std::string lower = LowerAscii(line);
        if (lower.find("</custdata>") != std::string::npos) break;
        const size_t open = line.find('<');
        const size_t close = line.find('>');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const std::string key = LowerAscii(line.substr(open + 1, close - open - 1));
        // For "<Unit>mm</Unit>" close is 5 and end is 8, which gives the key "unit" and the value
        // "mm". The value keeps its case because it is cut from the original line.
        const size_t end = lower.find("</" + key + ">", close + 1);
        if (end == std::string::npos) continue;
        entries.emplace_back(FromAnsi(key), FromAnsi(line.substr(close + 1, end - close - 1)));
    }
    // Without a custom-data section the result is still two columns, both empty.
    CustData.SetLength(2);
    CustData[0].SetLength(static_cast<int>(entries.size()));
    CustData[1].SetLength(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        CustData[0][static_cast<int>(i)] = entries[i].first;
        CustData[1][static_cast<int>(i)] = entries[i].second;
    }
}

Integer ImportASCFile(const String& FName, String& Comment, const TASCTarget& target, TStr2DArray* CustData)
{
    if (!FileExistsNative(FName)) return -8;
    Integer columns = 0, rows = 0;
    bool rowAttributes = false, columnNames = false, rowNames = false, nominal = false;
    Integer code = ReadASCHeader(FName, Comment, columns, rows, rowAttributes, columnNames, rowNames, nominal);
    if (code != 0) return code;
    if (target.MaxColumns > 0 && columns > target.MaxColumns) return -7;
    std::string bytes;
    if (!ReadFileBytes(FName, bytes)) return -8;
    TTextScanner in(std::move(bytes));
    std::string line;
    for (int i = 0; i < 4; ++i) in.NextLine(line);
    // Every value takes at least one character and a separator.
    const Int64 values = Int64(columns) * rows;
    // The added 1 allows for a last value without a separator: 3 columns by 2 rows need 12 bytes,
    // and "1 2 3", a line feed and "4 5 6" have 11.
    if (!FitsInBytes(values, 2, static_cast<Int64>(in.Remaining()) + 1)) return -2;

    if (CustData) CustData->SetLength(0);
    target.Resize(columns, rows);
    if (columnNames)
        for (Integer c = 0; c < columns; ++c) SkipName(in);
    Integer rowsBegun = 0;
    std::string word;
    for (Integer r = 1; r <= rows && code == 0; ++r) {
        rowsBegun = r;
        double value = 0;
        if (rowAttributes && !(in.NextWord(word) && ParseFloatText(word, value))) {
            code = -5;
            break;
        }
        if (rowNames) SkipName(in);
        for (Integer c = 1; c <= columns; ++c) {
            // The result can be ignored: at the end of the text the word comes back empty, fails
            // to parse and gives -6.
            in.NextWord(word);
            if (word == "NAN" || word == "###") {
                value = 0;
            } else if (!ParseFloatText(word, value)) {
                code = -6;
                // Leaves the column loop only; the row loop then ends because code is no longer 0.
                break;
            }
            target.Store(c, r, value);
        }
    }
    // Runs after -5 and -6 too, with rowsBegun counting the row that failed; values stored before
    // the failure stay in the target.
    target.Finish(columns, rowsBegun);
    if (code == 0 && CustData) ReadCustomData(in, *CustData);
    return code;
}
