// The workbook written as an .xlsx file: numbers as numbers, texts as strings, dates as numbers
// in a date format, empty values as blank cells that keep their style, notes as comments, merged
// ranges, row heights and column widths.
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/SysFormat.h"
#include "platform/services/Workbook.h"

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Whether an escape of the format, "_x" four hexadecimal digits "_", is spelt from units[i] on.
bool SpellsEscape(std::u16string_view units, size_t i)
{
    if (units.substr(i, 2) != u"_x" || i + 7 > units.size() || units[i + 6] != u'_') return false;
    return std::all_of(units.begin() + static_cast<std::ptrdiff_t>(i + 2), units.begin() + static_cast<std::ptrdiff_t>(i + 6), IsHexDigit);
}

// A text as the package spells it, in UTF-8: each unit that XML cannot hold written as the
// format's escape of that unit ("_x0000_" for a NUL), that is the controls but tab and line feed
// (a carriage return too, which XML reads as a line feed), U+FFFE, U+FFFF and a lone surrogate (a
// byte that is no UTF-8 is held as one); and an underscore that would begin such an escape written
// "_x005F_", so that the text reads back whole and as written. The library escapes the controls
// of a cell's text only, and no underscore; what it is given here it writes as it is.
std::string XlsxText(const String& text)
{
    const std::u16string_view units = text.u16();
    std::u16string spelt;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (pair) {
            spelt += units.substr(i++, 2);
        } else if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c < 0xE000) ||
                   (c == u'_' && SpellsEscape(units, i))) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(c));
            spelt += Utf8ToUtf16(escape);
        } else {
            spelt += c;
        }
    }
    return Utf16ToUtf8(spelt);
}

}  // namespace

class TXlsxWriter {
public:
    // The library writes each part to a file of its own in the folder named here, the temp folder,
    // before it packs it; left to itself it takes TMPDIR, or /tmp where TMPDIR takes no file.
    TXlsxWriter(const TWorkbook& book, const std::string& fileName) : FBook(book), FTempDir(GetTempDir().ToUtf8())
    {
        lxw_workbook_options options{};
        options.tmpdir = FTempDir.data();
        FWorkbook = workbook_new_opt(fileName.c_str(), &options);
        if (!FWorkbook) throw std::bad_alloc();
    }
    ~TXlsxWriter()
    {
        if (FWorkbook) workbook_close(FWorkbook);
    }

    // Writes the sheet and closes the file.
    lxw_error Write()
    {
        lxw_worksheet* sheet = workbook_add_worksheet(FWorkbook, FBook.FSheetName.ToUtf8().c_str());
        if (!sheet) return LXW_ERROR_INVALID_SHEETNAME_CHARACTER;
        worksheet_set_default_row(sheet, TWorkbook::DefaultRowHeight, LXW_FALSE);
        for (const auto& [col, width] : FBook.FColWidths)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr);
        for (const auto& [row, height] : FBook.FRowHeights)
            worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), height, nullptr);
        lxw_error error = LXW_NO_ERROR;
        for (const auto& [key, cell] : FBook.FCells) {
            error = WriteCell(sheet, key.first, key.second, cell);
            if (error == LXW_NO_ERROR && !cell.Note.IsEmpty()) error = WriteNote(sheet, key.first, key.second, cell.Note);
            if (error != LXW_NO_ERROR) return error;
        }
        for (const TCellRange& m : FBook.FMerges) {
            const auto first = FBook.FCells.find({m.Row1, m.Col1});
            const TWorkbook::TCell cell = first == FBook.FCells.end() ? TWorkbook::TCell() : first->second;
            error = worksheet_merge_range(sheet, static_cast<lxw_row_t>(m.Row1 - 1), static_cast<lxw_col_t>(m.Col1 - 1),
                                          static_cast<lxw_row_t>(m.Row2 - 1), static_cast<lxw_col_t>(m.Col2 - 1), "",
                                          CellFormat(cell));
            if (error == LXW_NO_ERROR) error = WriteCell(sheet, m.Row1, m.Col1, cell);
            if (error != LXW_NO_ERROR) return error;
        }
        error = workbook_close(FWorkbook);
        FWorkbook = nullptr;
        return error;
    }

private:
    lxw_error WriteCell(lxw_worksheet* sheet, int row, int col, const TWorkbook::TCell& cell)
    {
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(col - 1);
        const TCellValue& v = cell.Value;
        switch (v.Kind) {
        case TCellValue::cvNumber:
        case TCellValue::cvDate: return worksheet_write_number(sheet, r, c, v.Number, CellFormat(cell));
        case TCellValue::cvText: return worksheet_write_string(sheet, r, c, XlsxText(v.Text).c_str(), CellFormat(cell));
        case TCellValue::cvEmpty: break;
        }
        return worksheet_write_blank(sheet, r, c, CellFormat(cell));
    }

    // A comment box 240 pixels wide, high enough for the note's lines of about 44 characters in
    // the comments' 8-point font.
    static lxw_error WriteNote(lxw_worksheet* sheet, int row, int col, const String& note)
    {
        const std::string text = XlsxText(note);
        lxw_comment_options options{};
        options.width = 240;
        options.height = static_cast<uint16_t>(12 * (note.Length() / 44 + 1) + 10);
        return worksheet_write_comment_opt(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1),
                                           text.c_str(), &options);
    }

    // The format of a cell's style; a date without a number format of its style shows as a date.
    lxw_format* CellFormat(const TWorkbook::TCell& cell)
    {
        const bool date = cell.Value.Kind == TCellValue::cvDate && FBook.FStyles[cell.Style].NumFormat.IsEmpty();
        lxw_format*& format = FFormats[{cell.Style, date}];
        if (format) return format;
        const TCellStyle& s = FBook.FStyles[cell.Style];
        format = workbook_add_format(FWorkbook);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, s.Size);
        if (s.Bold) format_set_bold(format);
        if (s.Italic) format_set_italic(format);
        if (date) format_set_num_format(format, "yyyy-mm-dd");
        else if (!s.NumFormat.IsEmpty()) format_set_num_format(format, s.NumFormat.ToUtf8().c_str());
        switch (s.Align) {
        case TCellStyle::alLeft: format_set_align(format, LXW_ALIGN_LEFT); break;
        case TCellStyle::alCenter: format_set_align(format, LXW_ALIGN_CENTER); break;
        case TCellStyle::alRight: format_set_align(format, LXW_ALIGN_RIGHT); break;
        case TCellStyle::alGeneral: break;
        }
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        if (s.Wrap) format_set_text_wrap(format);
        if (s.Border) format_set_border(format, LXW_BORDER_THIN);
        if (s.Fill != 0xFFFFFFFF) format_set_bg_color(format, s.Fill);
        return format;
    }

    const TWorkbook& FBook;
    std::string FTempDir;
    lxw_workbook* FWorkbook = nullptr;
    std::map<std::pair<int, bool>, lxw_format*> FFormats;
};

namespace {

// Why the library could not write the package: the system's reason for a failure of its files
// (errno as the library left it), the library's own words for a workbook it refuses.
String PackageFailure(lxw_error error, int systemError)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return TempFolderErrorText(systemError ? systemError : EIO);
    default: return String(lxw_strerror(error));
    }
}

// Why the package the library wrote, read back into `bytes`, cannot be used; empty when it is
// whole. The library says nothing of a part it could not write whole in the temp folder: the
// folder's likely reason.
String DamagedPackage(const TStagedFile& package, std::string& bytes)
{
    if (const int error = ReadWholeFile(String(package.Name()), bytes)) return TempFolderErrorText(error);
    Int64 unpacked = 0;
    if (XlsxPackageIsWhole(bytes, &unpacked)) return String();
    return TempFolderErrorText(UnreportedWriteError(static_cast<Int64>(bytes.size()) + unpacked));
}

}  // namespace

// The library writes the package to a file it opens by its name: a staged file, whose bytes then
// go whole to the workbook's place once they are read back whole.
void TWorkbook::SaveAs(const String& fileName) const
{
    TStagedFile package;
    std::string bytes;
    String failure;
    if (package.Name().empty()) {
        failure = TempFolderErrorText(package.Error());
    } else {
        TXlsxWriter writer(*this, package.Name());
        errno = 0;
        if (const lxw_error error = writer.Write(); error != LXW_NO_ERROR) failure = PackageFailure(error, errno);
        else failure = DamagedPackage(package, bytes);
    }
    if (failure.IsEmpty())
        if (const TSaveFailure saved = WriteWholeFile(fileName, bytes); saved.Error) failure = SaveFailureText(saved);
    if (!failure.IsEmpty()) throw EWorkbookError("Cannot write the workbook \"" + ShownName(fileName) + "\": " + failure);
}
