// Files of TVector: the stream of 10-byte floats, the number list, the plain list,
// the ASC layout and the content fingerprint.
#include <cstring>

#include "numerics/VEZ_ascfile.h"
#include "numerics/VEZ_filecore.h"
#include "numerics/VEZ_math1.h"
#include "numerics/VEZ_streams.h"
#include "numerics/VEZ_stringl.h"
#include "numerics/VEZ_vector.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"

void TVector::WriteStream(TStream& OutStream, Integer LowElem, Integer HighElem) const
{
    // The range is normalised before writing so that the stream receives real bounds: 0, 0 on a
    // vector of 10 is passed on as 1 and 10.
    MakeValidElemRange(LowElem, HighElem);
    WriteVectorStream<double>(OutStream, LowElem, HighElem, [this](Integer k) { return FVec[k - 1]; });
}

void TVector::SaveToStream(TMemoryStream*& OutStream, Integer LowElem, Integer HighElem) const
{
    // A null pointer is replaced by a new stream handed back through the reference, and the caller
    // has to free it. The file stream overload does nothing on null.
    if (!OutStream) OutStream = new TMemoryStream();
    WriteStream(*OutStream, LowElem, HighElem);
}

void TVector::SaveToStream(TFileStream* OutStream, Integer LowElem, Integer HighElem) const
{
    if (OutStream) WriteStream(*OutStream, LowElem, HighElem);
}

bool TVector::LoadFromStream(TStream* InStream, bool AdjustVectorSize)
{
    if (!InStream) return false;
    bool filled = false;
    // The reader asks this before storing values. For a high index of 8 and a vector of 5,
    // adjusting resizes to 8 and accepts, while a fixed size refuses; a high index of 3 shrinks
    // the vector only when adjusting.
    const auto fits = [&](Integer high) {
        if (AdjustVectorSize) Resize(high);
        return FNElem >= high;
    };
    const auto store = [this](Integer k, double v) { SetVal(k, v); };
    if (!ReadVectorStream<double>(*InStream, fits, store, filled)) return false;
    Changed();
    return filled;
}

bool TVector::StoreOnFile(Integer FirstElem, Integer LastElem, Integer Precision, const String& FileName) const
{
    // Values below -2 become 2, while -1 and -2 stay as they are and select the field widths 13
    // and 26. Other precisions use width 1, which adds no padding.
    if (Precision < -2) Precision = 2;
    if (Precision > 20) Precision = 20;
    const int width = Precision == -1 ? 13 : (Precision == -2 ? 26 : 1);
    if (LastElem < FirstElem) std::swap(FirstElem, LastElem);
    MakeValidElemRange(FirstElem, LastElem);
    return WriteTextLinesFile(FileName, {std::to_string(FirstElem) + " " + std::to_string(LastElem)}, FirstElem,
                              LastElem, [&](Integer k) { return ToAnsi(Str(FVec[k - 1], width, Precision)); });
}

bool TVector::LoadFromFile(const String& FileName, bool AdjustVectorSize)
{
    bool filled = false;
    const auto fits = [&](Integer last) {
        if (AdjustVectorSize) Resize(last);
        return FNElem >= last;
    };
    const auto store = [this](Integer k, double v) { SetVal(k, v); };
    if (!ReadVectorTextFile(FileName, fits, store, filled)) return false;
    Changed();
    return filled;
}

bool TVector::LoadFromFile(const String& FileName, bool AdjustVectorSize, bool AutoDetect)
{
    // Without detection the file must carry the bounds that the two-argument overload reads.
    if (!AutoDetect) return LoadFromFile(FileName, AdjustVectorSize);
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) return false;
    TTextScanner lines(bytes);
    std::string line;
    Integer count = 0;
    // The first pass counts the lines that hold at least one digit, and that count becomes the
    // size when adjusting. A count of 0 leaves the size alone, since Resize refuses it.
    while (lines.NextLine(line))
        if (line.find_first_of("0123456789") != std::string::npos) ++count;
    if (AdjustVectorSize) Resize(count);
    // The second pass starts again at the beginning and takes over the buffer, so it has to follow
    // the counting.
    TTextScanner in(std::move(bytes));
    std::string word;
    // Words, not lines, fill the elements, and reading stops at the end of the vector. A word that
    // does not parse still uses up its position and leaves that element unchanged.
    for (Integer k = 1; k <= FNElem && in.NextWord(word); ++k) {
        double v;
        if (ParseFloatText(word, v)) SetVal(k, v);
    }
    Changed();
    return true;
}

Integer TVector::ExportAsASC(const String& FName, Integer Precision, const String& Comment) const
{
    return WriteASCFile(FName, ASCComment(Comment, "TVector", FName), 1, FNElem,
                        [&](Integer k) { return ToAnsi(FormatFixed(12, Precision, FVec[k - 1])); }, nullptr);
}

Integer TVector::ImportASC(const String& FName, String& Comment)
{
    // Rows of the table are the elements, and the callbacks ignore the column number. Store drops
    // rows beyond the current size, so Resize has to make room first; Finish then sets the size to
    // the number of rows begun.
    TASCTarget target;
    target.MaxColumns = 1;
    target.Resize = [this](Integer, Integer rows) { Resize(rows); };
    target.Store = [this](Integer, Integer row, double v) { SetVal(row, v); };
    target.Finish = [this](Integer, Integer rowsBegun) { Resize(rowsBegun); };
    return ImportASCFile(FName, Comment, target, nullptr);
}

String TVector::CRCofData() const
{
    // The fingerprint covers the raw bytes of the elements in their order, so swapping two
    // different values matters, and 0 and -0 count as different data although they compare equal.
    TElementCRC crc(sizeof(double));
    for (const double& v : FVec) crc.Add(&v);
    return crc.Text();
}
