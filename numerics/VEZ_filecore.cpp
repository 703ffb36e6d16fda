/*
 * Supplies what the vector and matrix file formats share: limits on counts, whole-file reading,
 * number parsing and printing, a CR LF writer and a CRC over elements. The bounded readers load
 * all bytes into a TTextScanner and check the announced indices against the limit and the bytes
 * left before the fits callback may size a container. Values then pass word by word through
 * ParseFloatText to the store callback. Parsing and printing rest on from_chars and to_chars,
 * which ignore the locale.
 */
#include "numerics/VEZ_filecore.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_stringl.h"
#include "platform/rtl/Exceptions.h"

Int64 FileBlockCount(Integer loR, Integer hiR, Integer loC, Integer hiC)
{
    // Widened before subtracting, since the distance between two 32-bit bounds can exceed 32 bits.
    // Rows 1 to 10 by columns 0 to 4 give 10 * 5 = 50.
    const Int64 rows = Int64(hiR) - loR + 1, cols = Int64(hiC) - loC + 1;
    if (rows < 1 || cols < 1 || rows > MaxFileElements || cols > MaxFileElements) return -1;
    return rows * cols;
}

bool FitsInBytes(Int64 count, Int64 elemSize, Int64 remaining)
{
    // The count is limited before it is multiplied, which keeps the product small for the element
    // sizes in use.
    return count >= 0 && count <= MaxFileElements && count * elemSize <= remaining;
}

bool ShapeFits(Int64 cols, Int64 rows, Int64 layers)
{
    // An empty side still counts as 1, so 0 columns by 5000000 rows is refused although the plain
    // product would be 0.
    auto place = [](Int64 n) { return n < 1 ? Int64(1) : n; };
    return place(cols) <= MaxFileElements && place(rows) <= MaxFileElements && place(layers) <= MaxFileElements &&
           place(cols) * place(rows) * place(layers) <= MaxFileElements;
}

std::string NativeFileName(const String& fileName)
{
    return fileName.ToUtf8();
}

bool FileExistsNative(const String& fileName)
{
    // With the error code a missing or unreachable path gives false instead of an exception; a
    // directory gives false as well.
    std::error_code ec;
    return std::filesystem::is_regular_file(NativeFileName(fileName), ec);
}

bool ReadFileBytes(const String& fileName, std::string& bytes)
{
    std::ifstream in(NativeFileName(fileName), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

static bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool TTextScanner::NextWord(std::string& word)
{
    word.clear();
    while (FPos < FText.size() && IsSpace(FText[FPos])) ++FPos;
    // Reading a word stops at the separator behind it without consuming it, so a following
    // NextLine returns the rest of the same line.
    if (FPos >= FText.size()) return false;
    while (FPos < FText.size() && !IsSpace(FText[FPos])) word += FText[FPos++];
    return true;
}

bool TTextScanner::NextLine(std::string& line)
{
    line.clear();
    if (FPos >= FText.size()) return false;
    while (FPos < FText.size() && FText[FPos] != '\r' && FText[FPos] != '\n') line += FText[FPos++];
    // CR LF is taken as one line end, and a lone CR or LF also counts. An empty line still returns
    // true; false means the end of the text.
    if (FPos < FText.size() && FText[FPos] == '\r') ++FPos;
    if (FPos < FText.size() && FText[FPos] == '\n') ++FPos;
    return true;
}

bool TTextScanner::NextChar(char& ch)
{
    if (FPos >= FText.size()) return false;
    ch = FText[FPos++];
    return true;
}

bool TTextScanner::OnlyBlanksLeft() const
{
    for (size_t i = FPos; i < FText.size(); ++i)
        if (!IsSpace(FText[i])) return false;
    return true;
}

bool ParseFloatText(const std::string& word, double& value)
{
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    const size_t start = !word.empty() && word[0] == '+' ? 1 : 0;
    const char* first = word.data() + start;
    const char* last = word.data() + word.size();
    const char* digits = first < last && *first == '-' ? first + 1 : first;
    // Only plain decimal numbers: no infinities, NaNs or hexadecimal forms.
    if (digits >= last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.')) return false;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // The whole word must be used up, so "1.5x" fails, and so does "1E999" for its range. value is
    // left alone on failure.
    if (ec != std::errc() || ptr != last) return false;
    value = v;
    return true;
}

bool ParseIntText(const std::string& word, Integer& value)
{
    if (word.empty()) return false;
    size_t start = word[0] == '+' ? 1 : 0;
    const char* first = word.data() + start;
    const char* last = word.data() + word.size();
    // After a skipped plus, from_chars would still take a minus, so "+-5" is refused here.
    if (first == last || (start == 1 && *first == '-')) return false;
    Integer v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return false;
    value = v;
    return true;
}

Integer RoundToInteger(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it; the
    // limits keep out-of-range values from the cast too.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    // Ties go to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<Integer>(std::nearbyint(value));
}

std::string ShortestFloatText(double value)
{
    char buf[64];
    // Fifteen digits can drop the last bits of a Double: 0.1 + 0.2 prints as 0.3.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, ec == std::errc() ? ptr : buf);
    // Exponent as the runtime writes it: upper-case E, no "+" and no leading zeros.
    const size_t e = text.find('e');
    if (e == std::string::npos) {
        if (text == "inf") return "INF";
        if (text == "-inf") return "-INF";
        // ImportASCFile knows the word NAN and stores it as 0.
        if (text == "nan" || text == "-nan") return "NAN";
        return text;
    }
    // For 2.5E-6 the text is "2.5e-06": the mantissa "2.5", the sign "-" and the exponent "06" cut
    // to "6" give "2.5E-6". A plus sign is dropped, so "1e+20" becomes "1E20".
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        if (exponent[0] == '-') sign = "-";
        exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    return mantissa + "E" + sign + exponent;
}

TTextFileWriter::TTextFileWriter(const String& fileName) : FName(fileName)
{
    // Binary mode keeps the CR LF pairs from being translated; an existing file is emptied.
    FFile.open(NativeFileName(fileName), std::ios::binary | std::ios::trunc);
    if (!FFile) throw EInOutError("Cannot create file \"" + ShownName(fileName) + "\"", 2);
}

void TTextFileWriter::Write(const std::string& text)
{
    FFile.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!FFile) throw EInOutError("Disk write error", 101);
}

void TTextFileWriter::WriteLine(const std::string& text)
{
    Write(text + "\r\n");
}

void TTextFileWriter::Close()
{
    FFile.close();
    if (FFile.fail()) throw EInOutError("Disk write error", 101);
}

std::string ToAnsi(const String& text)
{
    return Utf16ToCp1252(text.u16());
}

String FromAnsi(const std::string& bytes)
{
    return String(Cp1252ToUtf16(bytes));
}

TElementCRC::TElementCRC(int elementSize) : FSize(elementSize)
{
    // All eight registers are set, but only the first FSize are used, so an element may have at
    // most 8 bytes.
    for (Cardinal& r : FRegisters) r = 0xFFFFFFFFu;
}

void TElementCRC::Add(const void* element)
{
    const auto* bytes = static_cast<const unsigned char*>(element);
    // Byte k of each element goes to register k only, so the registers run as separate checksums
    // and the order of the elements matters.
    for (int k = 0; k < FSize; ++k) FRegisters[k] = CRC32Update(bytes[k], FRegisters[k]);
}

String TElementCRC::Text() const
{
    String text;
    for (int k = 0; k < FSize; ++k) text += HexText(~FRegisters[k], 8);
    return text;
}

bool WriteTextLinesFile(const String& fileName, const std::vector<std::string>& head, Integer firstRow,
                        Integer lastRow, const std::function<std::string(Integer row)>& rowText)
{
    try {
        TTextFileWriter f(fileName);
        // The inner try covers everything after creation, so a failure in the rows or in Close can
        // leave a short file and still return true.
        try {
            for (const std::string& line : head) f.WriteLine(line);
            for (Integer r = firstRow; r <= lastRow; ++r) f.WriteLine(rowText(r));
            f.Close();
        } catch (const Exception&) {
        }
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool ReadVectorTextFile(const String& fileName, const std::function<bool(Integer last)>& fits,
                        const std::function<void(Integer elem, double value)>& store, bool& filled)
{
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) return false;
    TTextScanner in(std::move(bytes));
    std::string word;
    Integer first = 0, last = 0;
    if (!(in.NextWord(word) && ParseIntText(word, first) && in.NextWord(word) && ParseIntText(word, last)))
        return false;
    // Every value takes at least one character and a line end.
    if (last > MaxFileElements || !FitsInBytes(Int64(last) - first + 1, 2, Int64(in.Remaining()) + 1)) return false;
    // filled is set only from here on; a return of false leaves the caller's value as it was. An
    // empty range such as 1 to 0 also gets here.
    filled = fits(last);
    // A word that is not a number uses up its index without a store: "1 3 1.5 x 3" stores elements
    // 1 and 3 and leaves element 2 as it was.
    if (filled)
        for (Integer k = first; k <= last && in.NextWord(word); ++k) {
            double v;
            if (ParseFloatText(word, v)) store(k, v);
        }
    return true;
}

bool ReadMatrixTextFile(const String& fileName, const std::function<bool(Integer hiC, Integer hiR)>& fits,
                        const std::function<void(Integer col, Integer row, double value)>& store, bool& filled)
{
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) return false;
    TTextScanner in(std::move(bytes));
    std::string word;
    Integer b[4];
    for (Integer& v : b)
        if (!(in.NextWord(word) && ParseIntText(word, v))) return false;
    // The file names rows before columns, while fits and store take the column first.
    const auto [loR, hiR, loC, hiC] = b;
    const Int64 count = FileBlockCount(loR, hiR, loC, hiC);
    // The shape is tested on the high bounds because the container is sized from them: row 3000000
    // alone with columns 1 to 2 holds two values but asks for 6000000 places. Unlike in the vector
    // layout, an empty range is refused.
    if (hiR < loR || hiC < loC || !ShapeFits(hiC, hiR) || !FitsInBytes(count, 2, Int64(in.Remaining()) + 1))
        return false;
    filled = fits(hiC, hiR);
    // When the words run out early, the remaining rows pass without a store and the result is
    // still true.
    if (filled)
        for (Integer r = loR; r <= hiR; ++r)
            for (Integer c = loC; c <= hiC && in.NextWord(word); ++c) {
                double v;
                if (ParseFloatText(word, v)) store(c, r, v);
            }
    return true;
}
