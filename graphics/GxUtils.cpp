// TGxUtils: scaling and fonts, picture signatures, Base64, hexadecimal and URL codecs, JPEG
// conversion, the image download, folders, shell, dialogs, resources and the clipboard formats.
#include "graphics/GxUtils.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "graphics/GxTypes.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/graphics/Codecs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileSys.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/SysFormat.h"
#include "platform/services/ShellApi.h"

// GetImageType searches the rows from the top and the first match wins. Only the first Length
// bytes of a row are compared; the zeros after them are padding. A row of length 2 or 3 still
// needs four bytes of data, because GetImageType gives up on anything shorter.
const TImageData ImageSignatures[10] = {
    {".gif", 3, {0x47, 0x49, 0x46, 0x00}},     {".bmp", 2, {0x42, 0x4D, 0x00, 0x00}},
    {".png", 4, {0x89, 0x50, 0x4E, 0x47}},     {".tiff", 3, {0x49, 0x49, 0x2A, 0x00}},
    {".tiff", 3, {0x4D, 0x4D, 0x2A, 0x00}},    {".jpg", 4, {0xFF, 0xD8, 0xFF, 0xE0}},
    {".jpg", 4, {0xFF, 0xD8, 0xFF, 0xE1}},     {".jpg", 4, {0xFF, 0xD8, 0xFF, 0xDB}},
    {".unknown", 4, {0x00, 0x00, 0x01, 0x00}}, {".empty", 4, {0x00, 0x00, 0x00, 0x00}}};

// These five start as constant zeros, set before any dynamic initialization, so the registration
// at program start cannot be overwritten by them. Code that runs before this file's initializers
// still sees 0.
Word ClipboardFormatRichEditorText = 0;
Word ClipboardFormatStream = 0;
Word ClipboardFormatBitmap = 0;
Word ClipboardFormatRTF = 0;
Word ClipboardFormatHTML = 0;

void RegisterGxClipboardFormats()
{
    ClipboardFormatRichEditorText = RegisterClipboardFormat("RichEditorText");
    ClipboardFormatStream = RegisterClipboardFormat("TGxClipBoard.StreamFormat");
    // CF_BITMAP is a predefined format of the platform and needs no registration, unlike the named
    // formats around it.
    ClipboardFormatBitmap = CF_BITMAP;
    ClipboardFormatRTF = RegisterClipboardFormat("Rich Text Format");
    ClipboardFormatHTML = RegisterClipboardFormat("HTML Format");
}

namespace {
// The library's formats are registered when the program starts.
[[maybe_unused]] const bool ClipboardFormatsRegistered = (RegisterGxClipboardFormats(), true);

const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Base64Alphabet: 'A' gives 0, 'a' 26, '0' 52. Characters outside the alphabet, '='
// among them, give -1, which Decode64ToBytes takes as "skip".
int Base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

// The whole stream from its start; the position ends at its end.
TBytes WholeStream(TStream& stream)
{
    stream.SetPosition(0);
    TBytes bytes(static_cast<size_t>(stream.Size()));
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
}

String EncodeBase64(const TBytes& bytes)
{
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes, with missing
        // bytes counted as zero. The single byte 0x4D gives n = 0x4D0000 and the indexes 19 and
        // 16, so the text is "TQ==".
        const Cardinal n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += static_cast<char16_t>(Base64Alphabet[n >> 18 & 63]);
        text += static_cast<char16_t>(Base64Alphabet[n >> 12 & 63]);
        // The third character needs a second byte in the group and the fourth needs a third; '='
        // stands in otherwise, so the length is a multiple of 4.
        text += i + 1 < bytes.size() ? static_cast<char16_t>(Base64Alphabet[n >> 6 & 63]) : u'=';
        text += i + 2 < bytes.size() ? static_cast<char16_t>(Base64Alphabet[n & 63]) : u'=';
    }
    return String(text);
}

String EncodeHex(const TBytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::u16string text;
    for (Byte b : bytes) {
        text += static_cast<char16_t>(digits[b >> 4]);
        text += static_cast<char16_t>(digits[b & 15]);
    }
    return String(text);
}

// Two hexadecimal digits of either case; EConvertError otherwise.
Byte HexPair(const String& pair)
{
    Integer value = 0;
    // The length is tested first, so the loop never indexes past a shorter string.
    bool ok = pair.Length() == 2;
    for (int i = 1; ok && i <= 2; ++i) {
        const char16_t c = pair[i];
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        ok = d >= 0;
        // A bad digit adds -1 here, but ok is already false and the throw below keeps that value
        // from being returned. "4D" runs 4, then 4 * 16 + 13 = 77.
        value = value * 16 + d;
    }
    if (!ok) throw EConvertError("'" + pair + "' is not a valid integer value");
    return static_cast<Byte>(value);
}

// Pairs of digits; a last odd digit is ignored.
TBytes DecodeHexPairs(const String& text)
{
    TBytes bytes;
    // Strings count from 1. The condition requires a complete pair, so "4D5" yields the one byte
    // 0x4D.
    for (int i = 1; i + 1 <= text.Length(); i += 2) bytes.push_back(HexPair(Copy(text, i, 2)));
    return bytes;
}

void WriteBytes(TStream& stream, const TBytes& bytes)
{
    // An empty vector may have a null data pointer, so nothing is written for it. The position
    // ends behind the written bytes and is not moved back.
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// The picture's graphic in its own file format.
TBytes PictureBytes(TPicture* picture)
{
    // A missing picture, a missing graphic and an empty graphic all give no bytes, which the
    // callers treat as "nothing to convert".
    if (!picture || !picture->Graphic() || picture->Graphic()->Empty()) return {};
    TMemoryStream m;
    picture->Graphic()->SaveToStream(m);
    return WholeStream(m);
}

// The write callback for libcurl, with the stream passed as target. libcurl compares the returned
// count with what it delivered and aborts the transfer when they differ, so the full size goes
// back.
size_t AppendBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<TMemoryStream*>(target)->WriteBuffer(data, static_cast<Integer>(size * count));
    return size * count;
}

// The documents folder from the user's folder settings (user-dirs.dirs in the settings folder),
// which spell the folder's name by its bytes: read as UTF-8, each byte kept.
String XdgDocumentsDir(const String& home)
{
    const String file = UserConfigDir() + "user-dirs.dirs";
    if (!FileExists(file)) return String();
    TStringList lines;
    lines.LoadFromFile(file, TEncoding::UTF8);
    for (Integer i = 0; i < lines.Count(); ++i) {
        String line = Trim(lines.Get(i));
        // The key must open the trimmed line, so a line commented out with '#' does not match. The
        // first matching line decides.
        if (Pos("XDG_DOCUMENTS_DIR=", line) != 1) continue;
        // The key with its '=' has 18 characters, so the value starts at 19. The line
        // XDG_DOCUMENTS_DIR="$HOME/Documents" loses its quotes below and, with the home folder
        // /home/u, becomes /home/u/Documents.
        String value = Copy(line, 19);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.Length() >= 2 && value[1] == u'"' && value[value.Length()] == u'"')
            value = Copy(value, 2, value.Length() - 2);
        return StringReplace(value, "$HOME", home, rfReplaceAll);
    }
    return String();
}

}  // namespace

Cardinal HiWordOf(Cardinal Value) { return Value >> 16; }
Cardinal LoWordOf(Cardinal Value) { return Value & 0xFFFF; }
// Neither argument is masked: A has to fit in 8 bits here, and in 16 in MakeLongOf, or its upper
// bits mix with those of B. MakeWordOf(0x34, 0x12) gives 0x1234.
Cardinal MakeWordOf(Cardinal A, Cardinal B) { return A | (B << 8); }
Cardinal MakeLongOf(Cardinal A, Cardinal B) { return A | (B << 16); }

// ---------------------------------------------------------------- scaling, fonts, forms

float TGxUtils::GetDPIScale(TComponent* AOwner, Integer ADefaultDPI)
{
    // The form is AOwner itself, else the parent form of a control, else the nearest form in the
    // owner chain. Without an owner it is the main form, provided there is an Application.
    TCustomForm* form = nullptr;
    if (auto* f = dynamic_cast<TCustomForm*>(AOwner)) form = f;
    else if (AOwner) {
        if (auto* control = dynamic_cast<TControl*>(AOwner)) form = GetParentForm(control);
        if (!form) form = GetOwnerForm(AOwner);
    } else if (Application) {
        form = Application->MainForm();
    }
    // With no form, or one that does not scale, the factor is 1 and sizes stay as they are.
    if (!form || !form->Scaled()) return 1;
    // A default of 0 or less means the form's own pixels per inch. With a default of 96, a monitor
    // of 144 gives 1.5.
    const Integer base = ADefaultDPI > 0 ? ADefaultDPI : form->PixelsPerInch();
    return static_cast<float>(form->Monitor()->PixelsPerInch()) / static_cast<float>(base);
}

void TGxUtils::ScaleForDPI(TControl* AControl, Integer ADPI)
{
    if (AControl) AControl->ScaleForPPI(ADPI);
}

namespace {
// The children's children first, then the child itself.
void FontsTo96(TWinControl* parent)
{
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) FontsTo96(windowed);
        TFont& font = child->Font();
        // Brings the height back to its value at 96 pixels per inch: -18 at 144 becomes -12. It
        // must happen before ScaleForCurrentDPI scales the form.
        font.SetHeight(TGxUtils::MulDivInt(font.Height(), 96, font.PixelsPerInch()));
    }
}
}  // namespace

void TGxUtils::ScaleForCurrentDPI(TCustomForm* AForm)
{
    if (!AForm) return;
    FontsTo96(AForm);
    AForm->ScaleForPPI(Screen->PixelsPerInch());
    // Popup forms of this class also have width and height multiplied by the monitor's factor
    // against 96; the left and top edges stay.
    if (AForm->ClassNameIs("TGxCustomPopupForm")) {
        const float scale = GetDPIScale(AForm, 96);
        AForm->SetBounds(AForm->Left(), AForm->Top(), static_cast<Integer>(std::nearbyint(AForm->Width() * scale)),
                         static_cast<Integer>(std::nearbyint(AForm->Height() * scale)));
    }
}

bool TGxUtils::IsHighDPIScale(TComponent* AOwner, Integer ADefaultDPI) { return GetDPIScale(AOwner, ADefaultDPI) > 1; }

void TGxUtils::SetFontSize(TFont* AFont, float ASize, float AScaleFactor)
{
    // sizes from markup beyond the largest font height are cut to it first
    const float size = std::clamp(ASize, -float(MaxFontHeight), float(MaxFontHeight));
    // The size counts in units of 1/96 inch and is turned into whole points first, then into
    // pixels at the scaled resolution. A size of 16 at factor 1.5 gives 12 points, 144 dpi and the
    // height -24.
    const Integer points = static_cast<Integer>(std::nearbyint(size / 96.0f * 72.0f));
    const Integer dpi = static_cast<Integer>(std::nearbyint(AScaleFactor * 96.0f));
    AFont->SetHeight(-MulDivInt(points, dpi, 72));
}

void TGxUtils::GetFonts(TStrings* FontList)
{
    // The update bracket holds the list's change notifications together while it is emptied and
    // refilled.
    FontList->BeginUpdate();
    FontList->Clear();
    String last;
    for (const String& family : Screen->Fonts()) {
        const String name = Copy(family, 1, 32);
        // A name is compared only with the one added last, ignoring case, so repeats are dropped
        // when they are neighbours. Cutting to 32 characters comes first, since two long names can
        // become equal by it.
        if (FontList->Count() > 0 && SameText(name, last)) continue;
        FontList->Add(name);
        last = name;
    }
    // Only a TStringList is sorted; other lists keep the order of the screen's fonts.
    if (auto* list = dynamic_cast<TStringList*>(FontList)) list->Sort();
    FontList->EndUpdate();
}

Integer TGxUtils::MulDivInt(Integer nNumber, Integer nNumerator, Integer nDenominator)
{
    // A zero denominator gives -1, here and in MulDivSingle, so callers cannot tell it from a real
    // result of -1.
    if (nDenominator == 0) return -1;
    // The product is formed in 64 bits, where two 32-bit factors cannot overflow. Halves then
    // round away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
    const double quotient = static_cast<double>(static_cast<Int64>(nNumber) * nNumerator) / nDenominator;
    return static_cast<Integer>(quotient >= 0 ? quotient + 0.5 : quotient - 0.5);
}

float TGxUtils::MulDivSingle(float nNumber, float nNumerator, float nDenominator)
{
    if (nDenominator == 0) return -1;
    return nNumber * nNumerator / nDenominator;
}

TCustomForm* TGxUtils::GetOwnerForm(TComponent* AComponent)
{
    // The search starts at the owner, so a form passed in is not its own result.
    for (TComponent* owner = AComponent ? AComponent->Owner() : nullptr; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TCustomForm*>(owner)) return form;
    return nullptr;
}

// The leading :: picks the platform's function; without it the call would find this method again.
TCustomForm* TGxUtils::GetParentForm(TControl* AControl) { return AControl ? ::GetParentForm(AControl) : nullptr; }

TComponent* TGxUtils::Clone(TComponent* AComponent)
{
    const String name = AComponent->Name();
    TMemoryStream stream;
    // The name is cleared while writing so that the copy is read back without one and cannot clash
    // with the original. AComponent must not be null.
    AComponent->SetName(String());
    try {
        WriteComponent(stream, AComponent);
    } catch (...) {
        // The original gets its name back on failure too, before the exception travels on.
        AComponent->SetName(name);
        throw;
    }
    AComponent->SetName(name);
    stream.SetPosition(0);
    return ReadComponent(stream);
}

// ---------------------------------------------------------------- picture signatures

String TGxUtils::GetImageType(TStream* AData, bool AResetPosition)
{
    // The position is restored after the look, so the caller can go on to load from the same
    // place. With AResetPosition the signature is read at the start of the stream, otherwise at
    // the current position.
    const Int64 position = AData->Position();
    if (AResetPosition) AData->SetPosition(0);
    Byte head[4] = {};
    const Integer count = AData->Read(head, 4);
    AData->SetPosition(position);
    if (count < 4) return String();
    for (const TImageData& row : ImageSignatures)
        if (std::equal(row.Header, row.Header + row.Length, head)) return row.DataType;
    return String();
}

String TGxUtils::GetImageType(TGxBitmap* ABitmap, bool)
{
    // The picture is written out in its own format and the signature read from the result; the
    // flag has no effect here.
    TMemoryStream m;
    ABitmap->SaveToStream(m);
    return GetImageType(&m, true);
}

bool TGxUtils::FindGraphicClass(const void* Buffer, Int64 BufferSize, TGraphicClass& GraphicClass)
{
    GraphicClass = nullptr;
    // This also covers the null data pointer of an empty byte vector, before anything is read from
    // it.
    if (BufferSize <= 0) return false;
    const Byte* b = static_cast<const Byte*>(Buffer);
    // Each test checks the length before it reads, so short data falls through to the next format.
    // Keep that order inside the conditions.
    auto has = [&](Int64 count) { return BufferSize >= count; };
    auto u16 = [&](int at) { return static_cast<Cardinal>(b[at] | b[at + 1] << 8); };
    // Values are put together in little-endian order on every machine, so the bytes 89 50 4E 47
    // compare as 0x474E5089.
    auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    String extension;
    if (has(4) && b[0] == 'I' && b[1] == 'I' && u16(2) == 42) extension = "tif";
    else if (has(2) && b[0] == 'B' && b[1] == 'M') extension = "bmp";
    else if (has(4) && b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 0x2A) extension = "tif";
    else if (has(2) && b[0] == 0xFF && b[1] == 0xD8) extension = "jpg";
    else if (has(8) && u32(0) == 0x474E5089 && u32(4) == 0x0A1A0A0D) extension = "png";
    else if ((has(4) && u32(0) == 0x9AC6CDD7) || (has(44) && u32(0) == 1 && u32(40) == 0x464D4520))
        extension = "emf";
    else if (has(3) && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') extension = "gif";
    else if (has(4) && u16(2) == 1) extension = "ico";
    // The registry answers which class reads the format.
    if (!extension.IsEmpty()) GraphicClass = TPicture::FileFormat(extension);
    // False also when the format was recognised but no class is registered for its extension.
    return GraphicClass != nullptr;
}

// ---------------------------------------------------------------- Base64 and hexadecimal

String TGxUtils::SaveStreamToBase64(TStream* AStream, bool AURL)
{
    String text = EncodeBase64(WholeStream(*AStream));
    // The URL variant swaps the two characters that have a meaning in addresses and drops the
    // padding. Decode64ToBytes with AURL set reverses the swap and does not need the padding.
    if (AURL) {
        text = StringReplace(text, "+", "-", rfReplaceAll);
        text = StringReplace(text, "/", "_", rfReplaceAll);
        text = StringReplace(text, "=", "", rfReplaceAll);
    }
    return text;
}

String TGxUtils::SaveStreamToHexStr(TStream* AStream) { return EncodeHex(WholeStream(*AStream)); }

String TGxUtils::SaveBitmapToBase64(TPicture* ABitmap, bool AURL)
{
    const TBytes bytes = PictureBytes(ABitmap);
    // No picture gives an empty text instead of an error.
    if (bytes.empty()) return String();
    TMemoryStream m;
    WriteBytes(m, bytes);
    return SaveStreamToBase64(&m, AURL);
}

String TGxUtils::SaveBitmapToHexStr(TPicture* ABitmap) { return EncodeHex(PictureBytes(ABitmap)); }

TBytes TGxUtils::Decode64ToBytes(const String& AValue, bool AURL)
{
    TBytes bytes;
    Cardinal group = 0;
    int count = 0;
    for (char16_t c : AValue.u16()) {
        if (AURL && c == u'-') c = u'+';
        if (AURL && c == u'_') c = u'/';
        const int value = Base64Value(c);
        // Line breaks, blanks and '=' are passed over rather than rejected. Without AURL, '-' and
        // '_' are skipped the same way.
        if (value < 0) continue;
        group = group << 6 | static_cast<Cardinal>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<Byte>(group >> 16));
            bytes.push_back(static_cast<Byte>(group >> 8));
            bytes.push_back(static_cast<Byte>(group));
            group = 0;
            count = 0;
        }
    }
    // Leftover characters hold 6 bits each. Two make 12 bits, of which the lowest 4 are filler:
    // "TQ" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 0x4D. Three make 18 bits, two bytes and 2
    // bits of filler. A single leftover character is less than a byte and is dropped.
    if (count == 2) bytes.push_back(static_cast<Byte>(group >> 4));
    if (count == 3) {
        bytes.push_back(static_cast<Byte>(group >> 10));
        bytes.push_back(static_cast<Byte>(group >> 2));
    }
    return bytes;
}

TBytes TGxUtils::HexStrToBytes(const String& AValue)
{
    // An odd number of digits is an error here, while LoadStreamFromHexStr and
    // LoadBitmapFromHexStr ignore the last one.
    if (AValue.Length() % 2 != 0) throw ERangeError("Range check error");
    return DecodeHexPairs(AValue);
}

void TGxUtils::LoadStreamFromBase64(const String& ABase64, TStream* AStream, bool AURL)
{
    // The bytes go in at the current position, which then stands behind them; rewind before
    // reading them back.
    WriteBytes(*AStream, Decode64ToBytes(ABase64, AURL));
}

void TGxUtils::LoadStreamFromHexStr(const String& AHexStr, TStream* AStream)
{
    WriteBytes(*AStream, DecodeHexPairs(AHexStr));
}

void TGxUtils::LoadBitmapFromBase64(const String& ABase64, TPicture* ABitmap, bool AURL)
{
    String text = ABase64;
    const int marker = Pos(";base64,", text);
    // Skips the head of a data URL, as the marker has 8 characters. In "data:image/png;base64,..."
    // it is found at 15, so the data starts at 23. Text without the marker is decoded whole.
    if (marker > 0) text = Copy(text, marker + 8);
    TMemoryStream m;
    LoadStreamFromBase64(text, &m, AURL);
    m.SetPosition(0);
    ABitmap->LoadFromStream(m);
}

void TGxUtils::LoadBitmapFromHexStr(const String& AHexStr, TPicture* ABitmap)
{
    const TBytes bytes = DecodeHexPairs(AHexStr);
    const std::string asText(bytes.begin(), bytes.end());
    // Bytes that spell a data URL, and data of no recognised format, leave the picture as it was.
    if (asText.find(";base64,") != std::string::npos) return;
    TGraphicClass graphicClass = nullptr;
    if (!FindGraphicClass(bytes.data(), static_cast<Int64>(bytes.size()), graphicClass)) return;
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(graphicClass->Create()));
    TMemoryStream m;
    WriteBytes(m, bytes);
    m.SetPosition(0);
    graphic->LoadFromStream(m);
    // The picture is handed a plain pointer; the local unique_ptr still owns the graphic and frees
    // it on return.
    ABitmap->SetGraphic(graphic.get());
}

TGxBitmap* TGxUtils::CreateBitmapFromBase64(const String& ABase64, bool AURL)
{
    // Holding the picture in a unique_ptr frees it if loading throws; after release the caller
    // owns it.
    auto bitmap = std::make_unique<TGxBitmap>();
    LoadBitmapFromBase64(ABase64, bitmap.get(), AURL);
    return bitmap.release();
}

TGxBitmap* TGxUtils::CreateBitmapFromHexStr(const String& AHexStr)
{
    auto bitmap = std::make_unique<TGxBitmap>();
    // Data that is not recognised still yields a picture, an empty one rather than null.
    LoadBitmapFromHexStr(AHexStr, bitmap.get());
    return bitmap.release();
}

std::unique_ptr<TMemoryStream> TGxUtils::ConvertBitmapToJPEGStream(TPicture* ABitmap, float AQuality,
                                                                   TColor ABackgroundColor)
{
    const TBytes bytes = PictureBytes(ABitmap);
    TGraphicClass graphicClass = nullptr;
    // Null is the answer for an empty picture as well as for a format without a registered class,
    // so callers must test for it.
    if (!FindGraphicClass(bytes.data(), static_cast<Int64>(bytes.size()), graphicClass)) return nullptr;
    auto result = std::make_unique<TMemoryStream>();
    // A JPEG is passed through byte for byte, without a second lossy compression. Quality and
    // background have no effect then, and the quality is not checked.
    if (graphicClass->InheritsFrom(TJPEGImage::StaticClass())) {
        WriteBytes(*result, bytes);
        return result;
    }
    // The quality is a fraction: 0.8 becomes 80. Whatever rounds outside 1 to 100 raises
    // ERangeError.
    const Integer quality = static_cast<Integer>(std::nearbyint(AQuality * 100));
    if (quality < 1 || quality > 100) throw ERangeError("Range check error");
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(graphicClass->Create()));
    TMemoryStream source;
    WriteBytes(source, bytes);
    source.SetPosition(0);
    graphic->LoadFromStream(source);
    TBitmap canvas(graphic->Width(), graphic->Height());
    // JPEG has no transparency, so the canvas is filled before drawing and the colour shows
    // through transparent places. clNone and -1 both mean white.
    const TColor background = ABackgroundColor == clNone || ABackgroundColor == -1 ? clWhite : ABackgroundColor;
    canvas.Canvas().Brush().SetColor(background);
    canvas.Canvas().FillRect(Rect(0, 0, canvas.Width(), canvas.Height()));
    graphic->DrawOn(canvas.Canvas(), Rect(0, 0, graphic->Width(), graphic->Height()));
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(quality);
    jpeg.Image().Assign(canvas);
    jpeg.SaveToStream(*result);
    // The stream is not rewound, on this path or for a copied JPEG; set the position to 0 before
    // reading.
    return result;
}

std::unique_ptr<TMemoryStream> TGxUtils::DownloadImage(const String& AURL)
{
    CURL* curl = curl_easy_init();
    if (!curl) throw Exception("Unable to initialize Wininet");
    auto body = std::make_unique<TMemoryStream>();
    const std::string url = AURL.ToUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TGxUtils");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Keeps libcurl from using signals, which matters when the download runs in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body.get());
    curl_slist* headers = curl_slist_append(nullptr, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    // libcurl does not copy the header list, so it is freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    // The string belongs to the curl handle, so it has to be examined before curl_easy_cleanup.
    char* contentType = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
    // A file address has no content type: its data must show an image signature.
    const bool image = contentType ? Pos("IMAGE", UpperCase(String(contentType))) > 0
                                   : !GetImageType(body.get(), true).IsEmpty() || body->Size() == 0;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Failure is reported only after the list and the handle are released, so the throw leaks
    // neither.
    if (code != CURLE_OK) throw Exception(Format("Cannot open URL %s", {AURL}));
    // An answer that is not an image gives an empty stream, not null and not an exception.
    if (!image) body->Clear();
    body->SetPosition(0);
    return body;
}

String TGxUtils::URLEncode(const String& AURL)
{
    static const char digits[] = "0123456789ABCDEF";
    String result;
    // Works on the UTF-8 bytes, so "é" becomes "%C3%A9". The unsigned type keeps b >> 4 within 0
    // to 15. Separators such as '/' and ':' are escaped as well, which suits a single part of an
    // address rather than a whole one.
    for (unsigned char b : AURL.ToUtf8()) {
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_') {
            result += static_cast<char16_t>(b);
        } else {
            result += u'%';
            result += static_cast<char16_t>(digits[b >> 4]);
            result += static_cast<char16_t>(digits[b & 15]);
        }
    }
    return result;
}

String TGxUtils::URLDecode(const String& AURL)
{
    if (AURL.IsEmpty()) return String();
    auto upperHex = [](char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1; };
    // The bytes are collected first and turned into text at the end, because one character may be
    // spread over several escapes.
    std::string bytes;
    const int n = AURL.Length();
    for (int i = 1; i <= n; ++i) {
        const char16_t c = AURL[i];
        if (c != u'%') {
            bytes += static_cast<char>(c & 0xFF);
        } else if (i + 2 <= n) {
            const int hi = upperHex(AURL[i + 1]), lo = upperHex(AURL[i + 2]);
            if (hi >= 0 && lo >= 0) bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
    String text(bytes);
    // Trims characters up to 32 at both ends, after decoding, so blanks that were written as "%20"
    // go too. If nothing else is left, first ends one past last and the copy has length 0.
    int first = 1, last = text.Length();
    while (first <= last && text[first] <= 32) ++first;
    while (last >= first && text[last] <= 32) --last;
    return Copy(text, first, last - first + 1);
}

// ---------------------------------------------------------------- paths, shell, dialogs, resources

String TGxUtils::GetTempPath()
{
    const String dir = GetTempDir();
    // An empty folder stays empty; a delimiter added to it would turn it into the root.
    return dir.IsEmpty() ? String() : IncludeTrailingPathDelimiter(dir);
}

String TGxUtils::GetAppPath() { return ProgramDir(); }

String TGxUtils::GetDocumentsPath()
{
    const char* home = std::getenv("HOME");
    // A missing and an empty HOME are treated alike, since every result below is built on it.
    if (!home || !*home) throw EOSError("System Error.  Code: 2.\nThe system cannot find the file specified", 2);
    const String documents = XdgDocumentsDir(home);
    // The configured folder is returned without a check that it exists; only the "Documents"
    // fallback is tested, and the home folder itself comes last.
    if (!documents.IsEmpty()) return documents;
    return DirectoryExists(String(home) + "/Documents") ? String(home) + "/Documents" : String(home);
}

String TGxUtils::AddBackslash(const String& AValue)
{
    // Empty text stays empty and an existing backslash is not doubled.
    return AValue.IsEmpty() || AValue[AValue.Length()] == u'\\' ? AValue : AValue + "\\";
}

String TGxUtils::AddForwardslash(const String& AValue)
{
    return AValue.IsEmpty() || AValue[AValue.Length()] == u'/' ? AValue : AValue + "/";
}

void TGxUtils::OpenFile(const String& AFile, TControl*) { ShellExecute(nullptr, "open", AFile); }

void TGxUtils::OpenURL(const String& AURL) { ShellExecute(nullptr, "open", AURL); }

bool TGxUtils::SelectFile(String& AFileName, const String& ADefaultFolder, const String& AFilter,
                          const TGxUtilsFileCallBackEvent& ACallBack)
{
    TOpenDialog dialog(Application);
    // This replaces the dialog's default options, whereas SaveFile adds its option to them.
    dialog.SetOptions(TOpenOptions{ofFileMustExist});
    dialog.SetInitialDir(IncludeTrailingPathDelimiter(ADefaultFolder.IsEmpty() ? GetDocumentsPath() : ADefaultFolder));
    dialog.SetFilter(AFilter);
    const bool result = dialog.Execute();
    if (result) AFileName = dialog.FileName();
    // The callback also runs after a cancel, with false and the name unchanged. After a choice it
    // already gets the new name.
    if (ACallBack) ACallBack(AFileName, result);
    return result;
}

bool TGxUtils::SaveFile(String& AFileName, const String& AFilter, const TGxUtilsFileCallBackEvent& ACallBack)
{
    TSaveDialog dialog(Application);
    TOpenOptions options = dialog.Options();
    options.Include(ofOverwritePrompt);
    dialog.SetOptions(options);
    dialog.SetFilter(AFilter);
    // The name passed in supplies the starting folder, the proposed file name and the default
    // extension. A bare "a.png" opens in the documents folder with "a.png" filled in.
    const String folder = ExtractFilePath(AFileName);
    dialog.SetInitialDir(IncludeTrailingPathDelimiter(folder.IsEmpty() ? GetDocumentsPath() : folder));
    dialog.SetFileName(ExtractFileName(AFileName));
    // the format is the name's given, where the filter chosen names none
    dialog.SetDefaultExt(ExtractFileExt(AFileName));
    const bool result = dialog.Execute();
    if (result) AFileName = dialog.FileName();
    if (ACallBack) ACallBack(AFileName, result);
    return result;
}

Integer TGxUtils::Message(const String& AMessage) { return Message(AMessage, mtInformation, TMsgDlgButtons{mbOK}, 0); }

Integer TGxUtils::Message(const String& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons,
                          Integer AHelpContext)
{
    return MessageDlg(AMessage, ADialogType, AButtons, AHelpContext);
}

// std::clog writes to standard error with buffering, and '\n' does not flush, so the last lines
// may appear late.
void TGxUtils::Log(const String& AMessage) { std::clog << AMessage.ToUtf8() << '\n'; }

TPointF TGxUtils::GetMousePos()
{
    TPoint p;
    GetCursorPos(&p);
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}

HINSTANCE TGxUtils::GetHInstance() { return HInstance; }

std::unique_ptr<TResourceStream> TGxUtils::GetResourceStream(const String& AResourceName)
{
    return GetResourceStream(AResourceName, GetHInstance());
}

std::unique_ptr<TResourceStream> TGxUtils::GetResourceStream(const String& AResourceName, HINSTANCE)
{
    // A missing resource gives null instead of an exception, so callers must test the result. The
    // instance passed in is not used for the lookup.
    if (!ResourceExists(AResourceName, RT_RCDATA)) return nullptr;
    return std::make_unique<TResourceStream>(AResourceName, RT_RCDATA);
}
