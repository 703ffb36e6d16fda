// Files of TMatrix: the block file, the stream of 10-byte floats, the bounded and
// plain text layouts, the XML layout, the ASC layout with custom data and the
// content fingerprint.
#include <vector>

#include "numerics/VEZ_ascfile.h"
#include "numerics/VEZ_blockfile.h"
#include "numerics/VEZ_filecore.h"
#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_matrix.h"
#include "numerics/VEZ_streams.h"
#include "numerics/VEZ_stringl.h"
#include "numerics/VEZ_xmlframe.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

// ---- block file --------------------------------------------------------------------

void TMatrix::SaveBinary(const String& FName)
{
    TBlockFileHeader header;
    header.NrColumns = FNCol;
    header.NrRows = FNRow;
    header.DataID = FDataID;
    header.Format = BlockFormatDouble;
    TBlockFileWriter writer(FName, header, sizeof(double));
    // The widening cast comes before the multiplication, so the element count of a large matrix is
    // formed in 64 bits and does not overflow Integer.
    TPercentCounter progress(Int64(FNCol) * FNRow, [this](Integer p) { FOnPercentDone(this, p); });
    // Elements go out column by column, the order LoadBinary counts on. With 2 columns of 3 rows,
    // element (2, 1) is the fourth one written and comes back at k = 3.
    for (Integer c = 0; c < FNCol; ++c)
        for (Integer r = 0; r < FNRow; ++r) {
            progress.Step();
            writer.Add(&Mat[c][r]);
        }
    writer.Finish();
}

Integer TMatrix::LoadBinary(const String& FName)
{
    TBlockFileHeader header;
    std::vector<char> data;
    // A nonzero code leaves before Resize, so a file that cannot be read changes neither the size
    // nor the values nor the data ID of the matrix.
    if (const Integer code = ReadMatrixBlockFile(FName, BlockFormatDouble, sizeof(double), header, data)) return code;
    const Integer cols = header.NrColumns, rows = header.NrRows;
    Resize(cols, rows);
    FDataID = header.DataID;
    size_t k = 0;
    // SetVal counts columns and rows from 1, while Mat, used directly when saving, counts from 0.
    // Both loops must keep the rows innermost to match the file.
    for (Integer c = 1; c <= cols; ++c)
        for (Integer r = 1; r <= rows; ++r) SetVal(c, r, BlockElement<double>(data, k++));
    return 0;
}

bool TMatrix::ReadBinaryHeader(const String& FName, Integer& NrColumns, Integer& NrRows, String& DataID,
                               Integer& Format) const
{
    return ReadMatrixBlockHeader(FName, BlockFormatDouble, NrColumns, NrRows, DataID, Format);
}

// ---- stream of 10-byte floats ------------------------------------------------------

void TMatrix::WriteStream(TStream& OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    // The bounds are corrected before writing starts, because the same four numbers are handed on
    // both as the block limits and as the range to fetch.
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    WriteMatrixStream<double>(OutStream, LoC, LoR, HiC, HiR, [this](Integer c, Integer r) { return GetVal(c, r); });
}

void TMatrix::SaveToStream(TMemoryStream*& OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    // The pointer is taken by reference: a null one is replaced by a new stream that nothing here
    // frees, so it belongs to the caller afterwards. A stream passed in is written to as it is.
    if (!OutStream) OutStream = new TMemoryStream();
    WriteStream(*OutStream, LoC, LoR, HiC, HiR);
}

void TMatrix::SaveToStream(TFileStream* OutStream, Integer LoC, Integer LoR, Integer HiC, Integer HiR) const
{
    // The pointer is passed by value here, so no stream can be handed back; null means that
    // nothing is written and nothing is reported.
    if (OutStream) WriteStream(*OutStream, LoC, LoR, HiC, HiR);
}

bool TMatrix::LoadFromStream(TStream* InStream, bool AdjustMatrixSize)
{
    if (!InStream) return false;
    bool filled = false;
    // Decides whether the incoming block has room. Without AdjustMatrixSize a larger matrix is
    // accepted and keeps its size: 5 by 5 takes a block reaching column 3 and row 2, while 2 by 2
    // refuses it because 2 < 3.
    const auto fits = [&](Integer hiC, Integer hiR) {
        if (AdjustMatrixSize) Resize(hiC, hiR);
        return FNRow >= hiR && FNCol >= hiC;
    };
    const auto store = [this](Integer c, Integer r, double v) { SetVal(c, r, v); };
    // Two separate outcomes: the return value decides whether Changed is called, and filled is
    // what the caller gets. A read that succeeds with filled still false therefore calls Changed
    // but returns false.
    if (!ReadMatrixStream<double>(*InStream, fits, store, filled)) return false;
    Changed();
    return filled;
}

// ---- text layouts ------------------------------------------------------------------

bool TMatrix::StoreOnFile(Integer LoC, Integer LoR, Integer HiC, Integer HiR, const String& FileName) const
{
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    // Rows come first in the head, then columns, both after correction of the bounds. Rows 1 to 4
    // of columns 2 to 3 give the lines "1 4" and "2 3".
    const std::vector<std::string> head = {std::to_string(LoR) + " " + std::to_string(HiR),
                                           std::to_string(LoC) + " " + std::to_string(HiC)};
    return WriteTextLinesFile(FileName, head, LoR, HiR, [&](Integer r) {
        std::string line;
        // The digits depend on FPrecis, so values read back from this text may be rounded;
        // SaveBinary stores the doubles themselves. Each value is followed by a blank, the last
        // one too.
        for (Integer c = LoC; c <= HiC; ++c) line += ToAnsi(Str(GetVal(c, r), FPrecis[0], FPrecis[1])) + " ";
        return line;
    });
}

bool TMatrix::LoadFromFile(const String& FileName, bool AdjustMatrixSize)
{
    bool filled = false;
    const auto fits = [&](Integer hiC, Integer hiR) {
        if (AdjustMatrixSize) Resize(hiC, hiR);
        return FNRow >= hiR && FNCol >= hiC;
    };
    const auto store = [this](Integer c, Integer r, double v) { SetVal(c, r, v); };
    if (!ReadMatrixTextFile(FileName, fits, store, filled)) return false;
    Changed();
    return filled;
}

bool TMatrix::LoadFromFile(const String& FileName, bool AdjustMatrixSize, bool AutoDetect)
{
    // Without AutoDetect the file must have the layout with bounds. With it, the shape is taken
    // from the text itself: a first line of 3 words followed by 3 more lines gives 3 columns and 4
    // rows.
    if (!AutoDetect) return LoadFromFile(FileName, AdjustMatrixSize);
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) return false;
    TTextScanner lines(bytes);
    std::string line, word;
    if (!lines.NextLine(line)) return false;
    Integer cols = 0;
    TTextScanner first(line);
    while (first.NextWord(word)) ++cols;
    // Starts at 1 because the first line was already consumed to count the columns.
    Integer rows = 1;
    while (lines.NextLine(line)) ++rows;
    // Checked before Resize, so a refused shape leaves the matrix as it was.
    if (!ShapeFits(cols, rows)) return false;
    if (AdjustMatrixSize) Resize(cols, rows);
    // Second pass from the start of the text; bytes is not needed after this and can be moved.
    TTextScanner in(std::move(bytes));
    for (Integer r = 1; r <= rows; ++r)
        for (Integer c = 1; c <= cols && in.NextWord(word); ++c) {
            double v;
            // A word that is not a number still uses up its cell, which keeps its present value,
            // so the words after it stay in their columns.
            if (ParseFloatText(word, v)) SetVal(c, r, v);
        }
    Changed();
    return true;
}

// ---- XML ---------------------------------------------------------------------------

std::vector<String> TMatrix::XMLLines(bool CreateHeader, const String& DataID) const
{
    std::vector<String> lines =
        XMLMatrixHead(CreateHeader, "TMatrix", 2, DataID.IsEmpty() ? FDataID : DataID, {FNCol, FNRow});
    for (Integer r = 1; r <= FNRow; ++r)
        for (Integer c = 1; c <= FNCol; ++c) {
            const double v = GetVal(c, r);
            // Zero cells are left out to keep the file short; the head carries the full size. NaN
            // differs from 0 and is therefore written.
            if (v != 0) lines.push_back(XMLCellLine({c, r}, ShortestFloatText(v)));
        }
    lines.push_back("</matrix>");
    return lines;
}

void TMatrix::WriteToXMLStream(TStream* OutStream, bool CreateHeader, const String& DataID) const
{
    if (OutStream) WriteXMLLines(*OutStream, XMLLines(CreateHeader, DataID));
}

void TMatrix::WriteToOpenXMLFile(TextFile& OutFile, bool CreateHeader, const String& DataID) const
{
    WriteXMLLines(OutFile, XMLLines(CreateHeader, DataID));
}

void TMatrix::SaveAsXMLFile(const String& FName, const String& DataID) const
{
    TextFile f;
    AssignFile(f, FName);
    Rewrite(f);
    WriteToOpenXMLFile(f, true, DataID);
    CloseFile(f);
    // Asked once after closing, so that an error from opening or writing the file also ends up in
    // this exception.
    if (const int code = IOResult()) throw EInOutError("Cannot write file \"" + ShownName(FName) + "\"", code);
}

bool TMatrix::ReadXML(const TXMLInput& input, const String& DataID)
{
    TXMLMatrixTarget target;
    target.Cols = FNCol;
    target.Rows = FNRow;
    // Called with the size found in the input. Returning false refuses it before the matrix is
    // touched; the third dimension has no use here.
    target.Size = [this](Integer cols, Integer rows, Integer) {
        if (!ShapeFits(cols, rows)) return false;
        Resize(cols, rows);
        return true;
    };
    target.Cell = [this](const String& attributes, const String& contents) {
        Integer pos = 1;
        // ix is the column and iy the row, both counted from 1 as SetVal expects.
        SetVal(XMLAttributeInt(attributes, "ix"), XMLAttributeInt(attributes, "iy"), ScanNumber(contents, true, 1, pos));
    };
    return ReadXMLContainer(input, 2, DataID, target, FDataID, FirstCell, [this] { Changed(); });
}

bool TMatrix::ReadFromXMLStream(TStream* InStream, const String& DataID)
{
    // The null test must stay first, since the stream is dereferenced right after it.
    return InStream && ReadXML(XMLInputOf(*InStream), DataID);
}

bool TMatrix::ReadFromOpenXMLFile(TextFile& InFile, const String& DataID)
{
    return ReadXML(XMLInputOf(InFile), DataID);
}

bool TMatrix::LoadFromXMLFile(const String& FName, const String& DataID)
{
    try {
        if (!FileExistsNative(FName)) return false;
        TextFile f;
        AssignFile(f, FName);
        Reset(f);
        // The test of IOResult comes first, so reading is tried only if Reset succeeded.
        const bool result = IOResult() == 0 && ReadFromOpenXMLFile(f, DataID);
        CloseFile(f);
        // Discards an error left by closing, for instance of a file that never opened, so that a
        // later check elsewhere does not pick it up.
        IOResult();
        return result;
    } catch (const Exception&) {
        return false;
    }
}

// ---- ASC ---------------------------------------------------------------------------

Integer TMatrix::WriteASC(const String& FName, Integer Precision, const String& Comment,
                          const TStr2DArray* CustData) const
{
    const auto rowText = [&](Integer r) {
        std::string line;
        // The tab stands before each value, so every row begins with one.
        for (Integer c = 1; c <= FNCol; ++c) line += "\t" + ToAnsi(FormatFixed(12, Precision, GetVal(c, r)));
        return line;
    };
    return WriteASCFile(FName, ASCComment(Comment, "TMatrix", FName), FNCol, FNRow, rowText, CustData);
}

Integer TMatrix::ExportAsASC(const String& FName, Integer Precision, const String& Comment) const
{
    return WriteASC(FName, Precision, Comment, nullptr);
}

Integer TMatrix::ExportAsASC(const String& FName, Integer Precision, const String& Comment,
                             const TStr2DArray& CustData) const
{
    return WriteASC(FName, Precision, Comment, &CustData);
}

Integer TMatrix::ReadASC(const String& FName, String& Comment, TStr2DArray* CustData)
{
    TASCTarget target;
    target.Resize = [this](Integer cols, Integer rows) { Resize(cols, rows); };
    target.Store = [this](Integer c, Integer r, double v) { SetVal(c, r, v); };
    // The final size comes from the import's own counts: if 40 rows were begun after Resize had
    // made 100, the matrix ends with 40.
    target.Finish = [this](Integer cols, Integer rowsBegun) {
        SetNrOfRows(rowsBegun);
        SetNrOfColumns(cols);
    };
    return ImportASCFile(FName, Comment, target, CustData);
}

Integer TMatrix::ImportASC(const String& FName, String& Comment)
{
    return ReadASC(FName, Comment, nullptr);
}

Integer TMatrix::ImportASC(const String& FName, String& Comment, TStr2DArray& CustData)
{
    return ReadASC(FName, Comment, &CustData);
}

// ---- fingerprint -------------------------------------------------------------------

String TMatrix::CRCofData() const
{
    TElementCRC crc(sizeof(double));
    // The values enter in the column order of the block file, so the same numbers arranged
    // differently generally give another text. The data ID does not enter.
    for (Integer c = 0; c < FNCol; ++c)
        for (Integer r = 0; r < FNRow; ++r) crc.Add(&Mat[c][r]);
    return crc.Text();
}
