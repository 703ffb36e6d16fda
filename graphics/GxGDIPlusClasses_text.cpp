// The run-time-bound GDI+ wrapper: font families, fonts, string formats, images and bitmaps, and
// the shared generic families and formats that the process frees before GDI+ stops.
#include "graphics/GxGDIPlusClasses.h"

#include <algorithm>
#include <cstring>

namespace {
// The five shared objects, in the order they are freed.
TGPFontFamily* SharedSansSerif = nullptr;
TGPFontFamily* SharedSerif = nullptr;
TGPFontFamily* SharedMonospace = nullptr;
TGPStringFormat* SharedTypographic = nullptr;
TGPStringFormat* SharedDefault = nullptr;
}  // namespace

// Runs before GDI+ shuts down, since the destructors still call into it to delete the native
// handles. Pointers handed out earlier by the Generic getters dangle afterwards, so no caller may
// keep one past this point.
void FreeSharedGdiplusObjects()
{
    // Walks the addresses of the variables rather than their values, so the loop can also null
    // them. A later request then builds a new object instead of returning a freed one, and a
    // second call to this function deletes only nulls, which does nothing.
    for (TGPFontFamily** family : {&SharedSansSerif, &SharedSerif, &SharedMonospace}) {
        delete *family;
        *family = nullptr;
    }
    for (TGPStringFormat** format : {&SharedTypographic, &SharedDefault}) {
        delete *format;
        *format = nullptr;
    }
}

// ---- Font families

TGPFontFamily::TGPFontFamily() = default;
// Looks the family up by name. With no collection a null goes down, which makes GDI+ search the
// installed fonts. An unknown name shows only in lastResult, so check the status before using the
// family.
TGPFontFamily::TGPFontFamily(const String& name, TGPFontCollection* fontCollection)
{
    lastResult = GdipCall(eGdipCreateFontFamilyFromName, name.c_str(),
                          fontCollection ? fontCollection->Native() : nullptr, &nativeFamily);
}
// Takes over an existing handle together with the status of the call that produced it. The
// destructor deletes that handle, so no other wrapper may own it.
TGPFontFamily::TGPFontFamily(void* nativeOrig, Status status) : nativeFamily(nativeOrig), lastResult(status) {}
TGPFontFamily::~TGPFontFamily() { GdipCall(eGdipDeleteFontFamily, nativeFamily); }

namespace {
// Creates the shared family on first request and hands back the same object from then on. The
// pointer is taken by reference so the new object lands in the file-level variable that
// FreeSharedGdiplusObjects clears. A failed getter is kept as well: the object exists with its
// error status, and the getter is not called again until the shared objects have been freed.
TGPFontFamily* Generic(TGPFontFamily*& shared, TGdiplusEntry getter)
{
    if (!shared) {
        void* handle = nullptr;
        Status status = GdipCall(getter, &handle);
        shared = new TGPFontFamily(handle, status);
    }
    return shared;
}
}  // namespace

// The returned family belongs to the shared variable. Callers borrow it and must not delete it.
TGPFontFamily* TGPFontFamily::GenericSansSerif() { return Generic(SharedSansSerif, eGdipGetGenericFontFamilySansSerif); }
TGPFontFamily* TGPFontFamily::GenericSerif() { return Generic(SharedSerif, eGdipGetGenericFontFamilySerif); }
TGPFontFamily* TGPFontFamily::GenericMonospace() { return Generic(SharedMonospace, eGdipGetGenericFontFamilyMonospace); }

// GDI+ fills 32 wide characters; the name ends at the first zero.
Status TGPFontFamily::GetFamilyName(String& name, Word language)
{
    name = String();
    // One element more than GDI+ fills, all zero at the start, so the text stays terminated even
    // when all 32 places are used.
    char16_t buffer[33] = {};
    Status status = SetStatus(GdipCall(eGdipGetFamilyName, nativeFamily, &buffer[0], language));
    // The search stops at element 32. For "Arial" the zero is found at index 5 and five characters
    // are copied; with no zero in the first 32, all 32 are taken. If the call wrote nothing, the
    // zero is at index 0 and the name comes out empty.
    name = String(std::u16string(buffer, std::find(buffer, buffer + 32, u'\0')));
    return status;
}
// Builds a wrapper even when the native clone fails, so the result is not null in that case.
// Callers tell failure from the copy's own status, which is taken from lastResult here.
std::unique_ptr<TGPFontFamily> TGPFontFamily::Clone()
{
    void* copy = nullptr;
    SetStatus(GdipCall(eGdipCloneFontFamily, nativeFamily, &copy));
    return std::make_unique<TGPFontFamily>(copy, lastResult);
}
bool TGPFontFamily::IsStyleAvailable(Integer style)
{
    int result = 0;
    // GDI+ reports the answer through an int, separately from the call status. A failed call
    // therefore reads as "style not available".
    return SetStatus(GdipCall(eGdipIsStyleAvailable, nativeFamily, style, &result)) == Ok && result != 0;
}
// The em height is in font design units and is the divisor for the three metrics below. With an em
// height of 2048 and a cell ascent of 1536, a font of size 20 has an ascent of 20 * 1536 / 2048 =
// 15. The value starts at 0, so check for that before dividing by it.
Word TGPFontFamily::GetEmHeight(Integer style)
{
    Word value = 0;
    SetStatus(GdipCall(eGdipGetEmHeight, nativeFamily, style, &value));
    return value;
}
Word TGPFontFamily::GetCellAscent(Integer style)
{
    Word value = 0;
    SetStatus(GdipCall(eGdipGetCellAscent, nativeFamily, style, &value));
    return value;
}
Word TGPFontFamily::GetCellDescent(Integer style)
{
    Word value = 0;
    SetStatus(GdipCall(eGdipGetCellDescent, nativeFamily, style, &value));
    return value;
}
// Distance between the baselines of two successive lines, in the same design units as the em
// height.
Word TGPFontFamily::GetLineSpacing(Integer style)
{
    Word value = 0;
    SetStatus(GdipCall(eGdipGetLineSpacing, nativeFamily, style, &value));
    return value;
}

// Gives the number to pass as numSought to GetFamilies, and to size the caller's array by.
Integer TGPFontCollection::GetFamilyCount()
{
    Integer count = 0;
    lastResult = GdipCall(eGdipGetFontCollectionFamilyCount, nativeFontCollection, &count);
    return count;
}

// The families are copied into the caller's family objects; the array must hold numSought.
Status TGPFontCollection::GetFamilies(Integer numSought, std::vector<TGPFontFamily*>& gpfamilies, Integer& numFound)
{
    // Nothing is asked of GDI+ when there is no room for a result. On this path numFound keeps
    // whatever the caller had in it.
    if (numSought < 1 || gpfamilies.empty()) {
        lastResult = InvalidParameter;
        return InvalidParameter;
    }
    numFound = 0;
    // GDI+ writes up to numSought raw handles, so this buffer is sized by the request and not by
    // the caller's array.
    std::vector<void*> handles(static_cast<size_t>(numSought));
    lastResult = GdipCall(eGdipGetFontCollectionFamilyList, nativeFontCollection, numSought, handles.data(), &numFound);
    if (lastResult == Ok) {
        // Bounded by both the handles delivered and the slots available. If GDI+ finds 8 and the
        // caller's array has 5 entries, 5 are filled while numFound still says 8.
        Integer count = std::min<Integer>(numFound, static_cast<Integer>(gpfamilies.size()));
        // Cloning gives the caller's objects handles of their own, which their destructors can
        // delete. The clone is written straight over nativeFamily, so the first count entries must
        // point to family objects that hold no handle yet.
        for (Integer i = 0; i < count; ++i)
            GdipCall(eGdipCloneFontFamily, handles[static_cast<size_t>(i)], &gpfamilies[static_cast<size_t>(i)]->nativeFamily);
    }
    return lastResult;
}

// ---- Fonts

TGPFont::TGPFont(HDC hdc) { lastResult = GdipCall(eGdipCreateFontFromDC, hdc, &nativeFont); }
// Without a LOGFONT the font is made from whatever font is currently selected into the device
// context. The wide overload below follows the same rule.
TGPFont::TGPFont(HDC hdc, const LOGFONTA* logfont)
{
    lastResult = logfont ? GdipCall(eGdipCreateFontFromLogfontA, hdc, logfont, &nativeFont)
                         : GdipCall(eGdipCreateFontFromDC, hdc, &nativeFont);
}
TGPFont::TGPFont(HDC hdc, const LOGFONTW* logfont)
{
    lastResult = logfont ? GdipCall(eGdipCreateFontFromLogfontW, hdc, logfont, &nativeFont)
                         : GdipCall(eGdipCreateFontFromDC, hdc, &nativeFont);
}
// Reduces the TFont to a LOGFONTW and then goes the same way as the wide overload; a null TFont
// means the font selected in the device context.
TGPFont::TGPFont(HDC hdc, TFont* hfont)
{
    if (hfont) {
        LOGFONTW logfont = LogFontOf(*hfont);
        // The cast gives the call the same const pointer type that the LOGFONTW constructor
        // passes.
        lastResult = GdipCall(eGdipCreateFontFromLogfontW, hdc, static_cast<const LOGFONTW*>(&logfont), &nativeFont);
    } else {
        lastResult = GdipCall(eGdipCreateFontFromDC, hdc, &nativeFont);
    }
}
// A null family is passed on as a null handle, so GDI+ does the rejecting and the error ends up in
// lastResult. There is no fallback here, unlike in the constructor that takes a family name.
TGPFont::TGPFont(TGPFontFamily* family, Single emSize, Integer style, Unit_ unit)
{
    lastResult = GdipCall(eGdipCreateFont, family ? family->nativeFamily : nullptr, emSize, style, unit, &nativeFont);
}

// Tries the named family first and falls back to the generic sans serif at two points: when the
// name is not found, and when the font cannot be created from the chosen family. An Ok status thus
// means that some font exists, not that it has the requested family; GetFamily tells which one was
// used.
TGPFont::TGPFont(const String& familyName, Single emSize, Integer style, Unit_ unit, TGPFontCollection* fontCollection)
{
    // Owned locally until the constructor returns, because familyHandle below only borrows its
    // handle.
    std::unique_ptr<TGPFontFamily> family(new TGPFontFamily(familyName, fontCollection));
    lastResult = family->GetLastStatus();
    void* familyHandle = family->nativeFamily;
    if (lastResult != Ok) {
        // The name was not found, so the shared generic family supplies the handle. Its stored
        // status decides whether there is anything to build from; if it failed too, the
        // constructor stops with that status and creates no font.
        familyHandle = TGPFontFamily::GenericSansSerif()->nativeFamily;
        lastResult = TGPFontFamily::GenericSansSerif()->lastResult;
        if (lastResult != Ok) return;
    }
    lastResult = GdipCall(eGdipCreateFont, familyHandle, emSize, style, unit, &nativeFont);
    // The family was there but the font was not made, for example because the family lacks the
    // requested style. The same size, style and unit are tried again with the generic family.
    if (lastResult != Ok) {
        // Replaces the error of the first attempt with the generic family's status, which gates
        // the retry. In the end lastResult describes the last attempt made.
        lastResult = TGPFontFamily::GenericSansSerif()->lastResult;
        if (lastResult == Ok)
            lastResult = GdipCall(eGdipCreateFont, TGPFontFamily::GenericSansSerif()->nativeFamily, emSize, style, unit,
                                  &nativeFont);
    }
}
// Takes ownership of the handle; the destructor deletes it.
TGPFont::TGPFont(void* font, Status status) : nativeFont(font), lastResult(status) {}
TGPFont::~TGPFont() { GdipCall(eGdipDeleteFont, nativeFont); }

// As with families, a failed clone gives a wrapper carrying the error status, not a null pointer.
std::unique_ptr<TGPFont> TGPFont::Clone()
{
    void* copy = nullptr;
    SetStatus(GdipCall(eGdipCloneFont, nativeFont, &copy));
    return std::make_unique<TGPFont>(copy, lastResult);
}
// The graphics object supplies the resolution used to turn the font size into LOGFONT units. A
// null one is passed on as a null handle and left to GDI+ to judge.
Status TGPFont::GetLogFontA(TGPGraphics* g, LOGFONTA& logfontA)
{
    return SetStatus(GdipCall(eGdipGetLogFontA, nativeFont, g ? g->Native() : nullptr, &logfontA));
}
Status TGPFont::GetLogFontW(TGPGraphics* g, LOGFONTW& logfontW)
{
    return SetStatus(GdipCall(eGdipGetLogFontW, nativeFont, g ? g->Native() : nullptr, &logfontW));
}
// The style is a set of bits: bold is 1 and italic is 2, so a bold italic font gives 3. A result
// of 0 means regular, and is also the value the variable starts with.
Integer TGPFont::GetStyle()
{
    Integer style = 0;
    SetStatus(GdipCall(eGdipGetFontStyle, nativeFont, &style));
    return style;
}
// The size is expressed in the unit that GetUnit returns, so the two have to be read together.
Single TGPFont::GetSize()
{
    Single size = 0;
    SetStatus(GdipCall(eGdipGetFontSize, nativeFont, &size));
    return size;
}
Unit_ TGPFont::GetUnit()
{
    // Starting value for a call that writes nothing. UnitWorld is also a real answer, so only the
    // status tells the two apart.
    Unit_ unit = UnitWorld;
    SetStatus(GdipCall(eGdipGetFontUnit, nativeFont, &unit));
    return unit;
}
Single TGPFont::GetHeight(TGPGraphics* graphics)
{
    Single height = 0;
    SetStatus(GdipCall(eGdipGetFontHeight, nativeFont, graphics ? graphics->Native() : nullptr, &height));
    return height;
}
// Line spacing in pixels at the given resolution. A 12 point font at 96 dpi has an em of 16
// pixels; with a line spacing of 2560 on an em height of 2048 the result is 16 * 2560 / 2048 = 20.
Single TGPFont::GetHeight(Single dpi)
{
    Single height = 0;
    SetStatus(GdipCall(eGdipGetFontHeightGivenDPI, nativeFont, dpi, &height));
    return height;
}
// Hands the font's family to a wrapper supplied by the caller, which then owns the handle and
// deletes it. The handle is stored over the old one, so pass a family object that holds none.
Status TGPFont::GetFamily(TGPFontFamily* family)
{
    if (!family) return SetStatus(InvalidParameter);
    void* handle = nullptr;
    Status status = GdipCall(eGdipGetFamily, nativeFont, &handle);
    // Stored whether or not the call succeeded. After a failure the family normally holds null,
    // and the same status is recorded in both objects.
    family->nativeFamily = handle;
    family->SetStatus(status);
    return SetStatus(status);
}

// ---- String formats

TGPStringFormat::TGPStringFormat(Integer formatFlags, Word language)
{
    lastError = GdipCall(eGdipCreateStringFormat, formatFlags, language, &nativeFormat);
}
// Copies another format into a separate native object, so later changes to one do not show in the
// other. A null source is passed on as a null handle.
TGPStringFormat::TGPStringFormat(TGPStringFormat* format)
{
    lastError = GdipCall(eGdipCloneStringFormat, format ? format->nativeFormat : nullptr, &nativeFormat);
}
TGPStringFormat::TGPStringFormat(void* native, Status status) : nativeFormat(native), lastError(status) {}
TGPStringFormat::~TGPStringFormat() { GdipCall(eGdipDeleteStringFormat, nativeFormat); }

// Same create-once scheme as Generic uses for the families, including the keeping of a failed
// result. The object is shared by its callers, so a setter applied to it affects them all; Clone
// it before changing anything.
TGPStringFormat* TGPStringFormat::GenericDefault()
{
    if (!SharedDefault) {
        void* handle = nullptr;
        Status status = GdipCall(eGdipStringFormatGetGenericDefault, &handle);
        SharedDefault = new TGPStringFormat(handle, status);
    }
    return SharedDefault;
}
TGPStringFormat* TGPStringFormat::GenericTypographic()
{
    if (!SharedTypographic) {
        void* handle = nullptr;
        Status status = GdipCall(eGdipStringFormatGetGenericTypographic, &handle);
        SharedTypographic = new TGPStringFormat(handle, status);
    }
    return SharedTypographic;
}

// Unlike the clones of families, fonts and images, this one returns null on failure, and the
// reason stays in this object's lastError.
std::unique_ptr<TGPStringFormat> TGPStringFormat::Clone()
{
    void* copy = nullptr;
    lastError = GdipCall(eGdipCloneStringFormat, nativeFormat, &copy);
    if (lastError != Ok) return nullptr;
    return std::unique_ptr<TGPStringFormat>(new TGPStringFormat(copy, Ok));
}
// Replaces the whole set of flags. To add one, read the current value with GetFormatFlags, combine
// it and write it back.
Status TGPStringFormat::SetFormatFlags(Integer flags) { return SetStatus(GdipCall(eGdipSetStringFormatFlags, nativeFormat, flags)); }
Integer TGPStringFormat::GetFormatFlags()
{
    Integer flags = 0;
    SetStatus(GdipCall(eGdipGetStringFormatFlags, nativeFormat, &flags));
    return flags;
}
Status TGPStringFormat::SetAlignment(StringAlignment align)
{
    return SetStatus(GdipCall(eGdipSetStringFormatAlign, nativeFormat, align));
}
StringAlignment TGPStringFormat::GetAlignment()
{
    // Near is a valid alignment as well as the starting value, so the result alone does not reveal
    // a failed call.
    StringAlignment align = StringAlignmentNear;
    SetStatus(GdipCall(eGdipGetStringFormatAlign, nativeFormat, &align));
    return align;
}
// Places the text across the line direction, which is vertically for ordinary horizontal text,
// whereas SetAlignment works along the line.
Status TGPStringFormat::SetLineAlignment(StringAlignment align)
{
    return SetStatus(GdipCall(eGdipSetStringFormatLineAlign, nativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment()
{
    StringAlignment align = StringAlignmentNear;
    SetStatus(GdipCall(eGdipGetStringFormatLineAlign, nativeFormat, &align));
    return align;
}
// Decides what happens to an ampersand in the text: drawn as it is, turned into an underline, or
// left out.
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix)
{
    return SetStatus(GdipCall(eGdipSetStringFormatHotkeyPrefix, nativeFormat, hotkeyPrefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix()
{
    HotkeyPrefix prefix = HotkeyPrefixNone;
    SetStatus(GdipCall(eGdipGetStringFormatHotkeyPrefix, nativeFormat, &prefix));
    return prefix;
}
Status TGPStringFormat::SetTrimming(StringTrimming trimming)
{
    return SetStatus(GdipCall(eGdipSetStringFormatTrimming, nativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming()
{
    StringTrimming trimming = StringTrimmingNone;
    SetStatus(GdipCall(eGdipGetStringFormatTrimming, nativeFormat, &trimming));
    return trimming;
}
// The array must hold count values. Stops are distances from the one before, the first counted
// from firstTabOffset: an offset of 10 with stops 40 and 60 puts tabs at 50 and 110.
Status TGPStringFormat::SetTabStops(Single firstTabOffset, Integer count, const Single* tabStops)
{
    return SetStatus(GdipCall(eGdipSetStringFormatTabStops, nativeFormat, firstTabOffset, count, tabStops));
}
Integer TGPStringFormat::GetTabStopCount()
{
    Integer count = 0;
    SetStatus(GdipCall(eGdipGetStringFormatTabStopCount, nativeFormat, &count));
    return count;
}
// Ask GetTabStopCount first; the caller's array must have room for count values.
Status TGPStringFormat::GetTabStops(Integer count, Single& firstTabOffset, Single* tabStops)
{
    return SetStatus(GdipCall(eGdipGetStringFormatTabStops, nativeFormat, count, &firstTabOffset, tabStops));
}
Status TGPStringFormat::SetDigitSubstitution(Word language, StringDigitSubstitute substitute)
{
    return SetStatus(GdipCall(eGdipSetStringFormatDigitSubstitution, nativeFormat, language, substitute));
}
Word TGPStringFormat::GetDigitSubstitutionLanguage()
{
    Word language = 0;
    // One native entry returns both the language and the method. Null tells it that the method is
    // not wanted, and the cast gives that null its pointer type. GetDigitSubstitutionMethod makes
    // the same call with the roles swapped.
    SetStatus(GdipCall(eGdipGetStringFormatDigitSubstitution, nativeFormat, &language,
                       static_cast<StringDigitSubstitute*>(nullptr)));
    return language;
}
StringDigitSubstitute TGPStringFormat::GetDigitSubstitutionMethod()
{
    StringDigitSubstitute method = StringDigitSubstituteUser;
    SetStatus(GdipCall(eGdipGetStringFormatDigitSubstitution, nativeFormat, static_cast<Word*>(nullptr), &method));
    return method;
}
// Stores the character ranges that a later region measurement on a graphics object reports on. The
// array must hold rangeCount entries.
Status TGPStringFormat::SetMeasurableCharacterRanges(Integer rangeCount, const TCharacterRange* ranges)
{
    return SetStatus(GdipCall(eGdipSetStringFormatMeasurableCharacterRanges, nativeFormat, rangeCount, ranges));
}
Integer TGPStringFormat::GetMeasurableCharacterRangeCount()
{
    Integer count = 0;
    SetStatus(GdipCall(eGdipGetStringFormatMeasurableCharacterRangeCount, nativeFormat, &count));
    return count;
}

// ---- Images

TGPImage::TGPImage(const String& filename, bool useEmbeddedColorManagement)
{
    // Both entries take the same arguments, so the flag only has to choose the function; the ICM
    // one applies the colour profile embedded in the image. On Windows, GDI+ keeps the file open
    // for as long as the image lives.
    lastResult = GdipCall(useEmbeddedColorManagement ? eGdipLoadImageFromFileICM : eGdipLoadImageFromFile,
                          filename.c_str(), &nativeImage);
}
TGPImage::TGPImage(IStream* stream, bool useEmbeddedColorManagement)
{
    // GDI+ may read from the stream after loading, so it has to stay usable for the lifetime of
    // the image.
    lastResult = GdipCall(useEmbeddedColorManagement ? eGdipLoadImageFromStreamICM : eGdipLoadImageFromStream, stream,
                          &nativeImage);
}
// Wraps a handle made elsewhere, such as by Clone or GetThumbnailImage, and becomes its owner.
TGPImage::TGPImage(void* ANativeImage, Status status) : nativeImage(ANativeImage), lastResult(status) {}
// Bitmaps keep their handle in nativeImage too, so this one dispose call serves both kinds of
// image.
TGPImage::~TGPImage() { GdipCall(eGdipDisposeImage, nativeImage); }

// The copy is a plain TGPImage even when this object is a bitmap. It is returned on failure as
// well, carrying the error status.
std::unique_ptr<TGPImage> TGPImage::Clone()
{
    void* copy = nullptr;
    SetStatus(GdipCall(eGdipCloneImage, nativeImage, &copy));
    return std::make_unique<TGPImage>(copy, lastResult);
}
ImageType TGPImage::GetType()
{
    ImageType type = ImageTypeUnknown;
    SetStatus(GdipCall(eGdipGetImageType, nativeImage, &type));
    return type;
}
Cardinal TGPImage::GetWidth()
{
    Cardinal width = 0;
    SetStatus(GdipCall(eGdipGetImageWidth, nativeImage, &width));
    return width;
}
Cardinal TGPImage::GetHeight()
{
    Cardinal height = 0;
    SetStatus(GdipCall(eGdipGetImageHeight, nativeImage, &height));
    return height;
}
Single TGPImage::GetHorizontalResolution()
{
    Single dpi = 0;
    SetStatus(GdipCall(eGdipGetImageHorizontalResolution, nativeImage, &dpi));
    return dpi;
}
Single TGPImage::GetVerticalResolution()
{
    Single dpi = 0;
    SetStatus(GdipCall(eGdipGetImageVerticalResolution, nativeImage, &dpi));
    return dpi;
}
Cardinal TGPImage::GetFlags()
{
    Cardinal flags = 0;
    SetStatus(GdipCall(eGdipGetImageFlags, nativeImage, &flags));
    return flags;
}
Integer TGPImage::GetPixelFormat()
{
    Integer format = 0;
    SetStatus(GdipCall(eGdipGetImagePixelFormat, nativeImage, &format));
    return format;
}
Status TGPImage::GetPhysicalDimension(TGPSizeF& size)
{
    // Both start at zero and are copied out regardless of the status, so a failed call gives an
    // empty size rather than the caller's old values.
    Single width = 0, height = 0;
    Status status = SetStatus(GdipCall(eGdipGetImageDimension, nativeImage, &width, &height));
    size = {width, height};
    return status;
}
Status TGPImage::GetBounds(TGPRectF& srcRect, Unit_& srcUnit)
{
    // Only the unit is given a starting value. The rectangle is filled in place by GDI+, so its
    // contents count only when the status is Ok.
    srcUnit = UnitWorld;
    return SetStatus(GdipCall(eGdipGetImageBounds, nativeImage, &srcRect, &srcUnit));
}
std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(Cardinal thumbWidth, Cardinal thumbHeight, ImageAbort callback,
                                                      void* callbackData)
{
    void* thumb = nullptr;
    // Passing 0 for both sizes lets GDI+ choose the dimensions. The result is wrapped even if the
    // call fails, so look at its status and not for null.
    SetStatus(GdipCall(eGdipGetImageThumbnail, nativeImage, thumbWidth, thumbHeight, &thumb, callback, callbackData));
    return std::make_unique<TGPImage>(thumb, lastResult);
}
// Changes this image in place; clone it first if the original orientation is still needed.
Status TGPImage::RotateFlip(RotateFlipType rotateFlipType)
{
    return SetStatus(GdipCall(eGdipImageRotateFlip, nativeImage, rotateFlipType));
}
// The returned pointer is not null even if the file could not be loaded; the outcome is in the
// object's status.
std::unique_ptr<TGPImage> TGPImage::FromFile(const String& filename, bool useEmbeddedColorManagement)
{
    return std::make_unique<TGPImage>(filename, useEmbeddedColorManagement);
}
std::unique_ptr<TGPImage> TGPImage::FromStream(IStream* stream, bool useEmbeddedColorManagement)
{
    return std::make_unique<TGPImage>(stream, useEmbeddedColorManagement);
}
// The encoder is named by a pointer to its 16-byte class identifier. The parameters may be null
// when the encoder's defaults will do.
Status TGPImage::Save(const String& filename, const void* clsidEncoder, const EncoderParameters* encoderParams)
{
    return SetStatus(GdipCall(eGdipSaveImageToFile, nativeImage, filename.c_str(), clsidEncoder, encoderParams));
}
// Appends this image's active frame to the multi-frame file or stream begun by an earlier Save, so
// that Save has to come first. The other overload appends a different image.
Status TGPImage::SaveAdd(const EncoderParameters* encoderParams)
{
    return SetStatus(GdipCall(eGdipSaveAdd, nativeImage, encoderParams));
}
Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams)
{
    // Checked here because the next line reads a field of newImage before GDI+ could reject a
    // null.
    if (!newImage) return SetStatus(InvalidParameter);
    return SetStatus(GdipCall(eGdipSaveAddImage, nativeImage, newImage->nativeImage, encoderParams));
}
// Taking the array by reference fixes its length at 16 bytes, the size of a GUID, so a shorter
// buffer does not compile.
Status TGPImage::GetRawFormat(std::uint8_t (&format)[16])
{
    return SetStatus(GdipCall(eGdipGetImageRawFormat, nativeImage, &format[0]));
}
// Size in bytes of the whole palette record, not the number of colours. Allocate that much and
// pass the same figure to GetPalette.
Integer TGPImage::GetPaletteSize()
{
    Integer size = 0;
    SetStatus(GdipCall(eGdipGetImagePaletteSize, nativeImage, &size));
    return size;
}
Status TGPImage::GetPalette(ColorPalette* palette, Integer size)
{
    return SetStatus(GdipCall(eGdipGetImagePalette, nativeImage, palette, size));
}
Status TGPImage::SetPalette(const ColorPalette* palette) { return SetStatus(GdipCall(eGdipSetImagePalette, nativeImage, palette)); }
Cardinal TGPImage::GetFrameDimensionsCount()
{
    Cardinal count = 0;
    SetStatus(GdipCall(eGdipImageGetFrameDimensionsCount, nativeImage, &count));
    return count;
}
// Takes room for count identifiers of 16 bytes, so 2 dimensions need 32 bytes. The count comes
// from GetFrameDimensionsCount, and the identifiers feed GetFrameCount and SelectActiveFrame.
Status TGPImage::GetFrameDimensionsList(std::uint8_t (*dimensionIDs)[16], Cardinal count)
{
    return SetStatus(GdipCall(eGdipImageGetFrameDimensionsList, nativeImage, dimensionIDs, count));
}
Cardinal TGPImage::GetFrameCount(const std::uint8_t (&dimensionID)[16])
{
    Cardinal count = 0;
    SetStatus(GdipCall(eGdipImageGetFrameCount, nativeImage, &dimensionID[0], &count));
    return count;
}
// Frame indices start at 0, so with a frame count of 3 the last one is 2. The selection stays with
// the image and governs what later calls draw, save or read.
Status TGPImage::SelectActiveFrame(const std::uint8_t (&dimensionID)[16], Cardinal frameIndex)
{
    return SetStatus(GdipCall(eGdipImageSelectActiveFrame, nativeImage, &dimensionID[0], frameIndex));
}
Cardinal TGPImage::GetPropertyCount()
{
    Cardinal count = 0;
    SetStatus(GdipCall(eGdipGetPropertyCount, nativeImage, &count));
    return count;
}
// The number comes from GetPropertyCount, and the list must have that many elements.
Status TGPImage::GetPropertyIdList(Cardinal numOfProperty, Cardinal* list)
{
    return SetStatus(GdipCall(eGdipGetPropertyIdList, nativeImage, numOfProperty, list));
}
// Bytes needed for the item including its value, which is more than the size of the PropertyItem
// record itself.
Cardinal TGPImage::GetPropertyItemSize(Cardinal propId)
{
    Cardinal size = 0;
    SetStatus(GdipCall(eGdipGetPropertyItemSize, nativeImage, propId, &size));
    return size;
}
// Allocate propSize bytes, as given by GetPropertyItemSize. The item's value pointer refers into
// this same buffer, so copying just the record to another place does not carry the value along.
Status TGPImage::GetPropertyItem(Cardinal propId, Cardinal propSize, PropertyItem* buffer)
{
    return SetStatus(GdipCall(eGdipGetPropertyItem, nativeImage, propId, propSize, buffer));
}
// Gives both figures that GetAllPropertyItems expects. They go stale once a property is set or
// removed, so ask again after such a change.
Status TGPImage::GetPropertySize(Cardinal& totalBufferSize, Cardinal& numProperties)
{
    totalBufferSize = 0;
    numProperties = 0;
    return SetStatus(GdipCall(eGdipGetPropertySize, nativeImage, &totalBufferSize, &numProperties));
}
Status TGPImage::GetAllPropertyItems(Cardinal totalBufferSize, Cardinal numProperties, PropertyItem* allItems)
{
    return SetStatus(GdipCall(eGdipGetAllPropertyItems, nativeImage, totalBufferSize, numProperties, allItems));
}
Status TGPImage::RemovePropertyItem(Cardinal propId) { return SetStatus(GdipCall(eGdipRemovePropertyItem, nativeImage, propId)); }
Status TGPImage::SetPropertyItem(const PropertyItem& item)
{
    return SetStatus(GdipCall(eGdipSetPropertyItem, nativeImage, &item));
}
// First half of a size-then-fill pair: allocate this many bytes and hand the same size to
// GetEncoderParameterList.
Cardinal TGPImage::GetEncoderParameterListSize(const void* clsidEncoder)
{
    Cardinal size = 0;
    SetStatus(GdipCall(eGdipGetEncoderParameterListSize, nativeImage, clsidEncoder, &size));
    return size;
}
Status TGPImage::GetEncoderParameterList(const void* clsidEncoder, Cardinal size, EncoderParameters* buffer)
{
    return SetStatus(GdipCall(eGdipGetEncoderParameterList, nativeImage, clsidEncoder, size, buffer));
}
Status TGPImage::Save(IStream* stream, const void* clsidEncoder, const EncoderParameters* encoderParams)
{
    return SetStatus(GdipCall(eGdipSaveImageToStream, nativeImage, stream, clsidEncoder, encoderParams));
}

// ---- Bitmaps

TGPBitmap::TGPBitmap(Integer width, Integer height, Integer stride, Integer format, std::uint8_t* scan0)
{
    // With a non-null scan0 the bitmap works directly on the caller's pixels, which must outlive
    // it. The stride is the number of bytes per row and a multiple of 4: a row of 5 pixels at 24
    // bits takes 15 bytes and so needs a stride of 16.
    lastResult = GdipCall(eGdipCreateBitmapFromScan0, width, height, stride, format, scan0, &nativeImage);
}
TGPBitmap::TGPBitmap(Integer width, Integer height, Integer format)
{
    // A null pixel pointer with a stride of 0 makes GDI+ allocate the pixels and work out the row
    // length itself.
    lastResult = GdipCall(eGdipCreateBitmapFromScan0, width, height, 0, format, static_cast<std::uint8_t*>(nullptr),
                          &nativeImage);
}
TGPBitmap::TGPBitmap(Integer width, Integer height, TGPGraphics* target)
{
    // The graphics object provides the resolution for the new bitmap; its contents are not copied.
    lastResult = GdipCall(eGdipCreateBitmapFromGraphics, width, height, target ? target->Native() : nullptr,
                          &nativeImage);
}
TGPBitmap::TGPBitmap(HBITMAP hbm, HPALETTE hpal)
{
    lastResult = GdipCall(eGdipCreateBitmapFromHBITMAP, hbm, hpal, &nativeImage);
}
TGPBitmap::TGPBitmap(IStream* stream, bool useEmbeddedColorManagement)
{
    lastResult = GdipCall(useEmbeddedColorManagement ? eGdipCreateBitmapFromStreamICM : eGdipCreateBitmapFromStream,
                          stream, &nativeImage);
}
TGPBitmap::TGPBitmap(const String& filename, bool useEmbeddedColorManagement)
{
    lastResult = GdipCall(useEmbeddedColorManagement ? eGdipCreateBitmapFromFileICM : eGdipCreateBitmapFromFile,
                          filename.c_str(), &nativeImage);
}
// The unnamed integer is ignored. It sets this constructor apart from the one that takes a single
// raw pointer and stores it as a native bitmap handle, which is why FromHICON passes a 0.
TGPBitmap::TGPBitmap(HICON hicon, Integer) { lastResult = GdipCall(eGdipCreateBitmapFromHICON, hicon, &nativeImage); }
TGPBitmap::TGPBitmap(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData)
{
    lastResult = GdipCall(eGdipCreateBitmapFromGdiDib, gdiBitmapInfo, gdiBitmapData, &nativeImage);
}
TGPBitmap::TGPBitmap(HINSTANCE hInstance, const String& bitmapName)
{
    lastResult = GdipCall(eGdipCreateBitmapFromResource, hInstance, bitmapName.c_str(), &nativeImage);
}
// Adopts a native handle without recording a status, so it is meant for handles whose creation has
// already been checked, as both Clone bodies do.
TGPBitmap::TGPBitmap(void* nativeBitmap) { nativeImage = nativeBitmap; }
std::unique_ptr<TGPBitmap> TGPBitmap::FromBITMAPINFO(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData)
{
    return std::make_unique<TGPBitmap>(gdiBitmapInfo, gdiBitmapData);
}
std::unique_ptr<TGPBitmap> TGPBitmap::FromResource(HINSTANCE hInstance, const String& bitmapName)
{
    return std::make_unique<TGPBitmap>(hInstance, bitmapName);
}
std::unique_ptr<TGPBitmap> TGPBitmap::FromFile(const String& filename, bool useEmbeddedColorManagement)
{
    return std::make_unique<TGPBitmap>(filename, useEmbeddedColorManagement);
}
std::unique_ptr<TGPBitmap> TGPBitmap::FromStream(IStream* stream, bool useEmbeddedColorManagement)
{
    return std::make_unique<TGPBitmap>(stream, useEmbeddedColorManagement);
}
std::unique_ptr<TGPBitmap> TGPBitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return std::make_unique<TGPBitmap>(hbm, hpal); }
std::unique_ptr<TGPBitmap> TGPBitmap::FromHICON(HICON hicon) { return std::make_unique<TGPBitmap>(hicon, 0); }

// Copies a rectangle, given in pixels, into a new bitmap of the requested pixel format. Null means
// failure, with the reason in lastResult of this source bitmap.
std::unique_ptr<TGPBitmap> TGPBitmap::Clone(Integer x, Integer y, Integer width, Integer height, Integer format)
{
    void* copy = nullptr;
    lastResult = GdipCall(eGdipCloneBitmapAreaI, x, y, width, height, format, nativeImage, &copy);
    if (lastResult != Ok) return nullptr;
    return std::make_unique<TGPBitmap>(copy);
}
std::unique_ptr<TGPBitmap> TGPBitmap::Clone(const TGPRect& rect, Integer format)
{
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}
std::unique_ptr<TGPBitmap> TGPBitmap::Clone(const TGPRectF& rect, Integer format)
{
    // The members of the rectangle are floating point, so this call resolves to the Single
    // overload below and not to the integer one.
    return Clone(rect.X, rect.Y, rect.Width, rect.Height, format);
}
std::unique_ptr<TGPBitmap> TGPBitmap::Clone(Single x, Single y, Single width, Single height, Integer format)
{
    void* copy = nullptr;
    SetStatus(GdipCall(eGdipCloneBitmapArea, x, y, width, height, format, nativeImage, &copy));
    if (lastResult != Ok) {
        // Should a failed call still have produced a handle, it is disposed here, since no wrapper
        // will take it over.
        if (copy) GdipCall(eGdipDisposeImage, copy);
        return nullptr;
    }
    return std::make_unique<TGPBitmap>(copy);
}

// libgdiplus keeps more than the published record of a lock: the whole of it stays here and
// the caller gets the published part.
Status TGPBitmap::LockBits(const TGPRect& rect, Cardinal flags, Integer format, BitmapData& lockedBitmapData)
{
    // Clears the part beyond the published record, so nothing from an earlier lock is carried into
    // this one.
    std::memset(FLockState, 0, sizeof FLockState);
    // The caller's record is input too: with the user-buffer lock flag it supplies the pixel
    // pointer and stride that GDI+ is to use.
    std::memcpy(FLockState, &lockedBitmapData, sizeof lockedBitmapData);
    // GDI+ gets the larger private buffer instead of the caller's record, so a library that writes
    // past the published fields stays within FLockState.
    Status status = SetStatus(GdipCall(eGdipBitmapLockBits, nativeImage, &rect, flags, format,
                                       static_cast<void*>(FLockState)));
    std::memcpy(&lockedBitmapData, FLockState, sizeof lockedBitmapData);
    return status;
}
// Must be called on the same TGPBitmap object that made the lock, because the private part is kept
// there. There is one such buffer per object, and another LockBits clears it, so finish one lock
// before starting the next.
Status TGPBitmap::UnlockBits(BitmapData& lockedBitmapData)
{
    // Overwrites only the published fields; the remainder still holds what LockBits left, and the
    // native unlock needs it.
    std::memcpy(FLockState, &lockedBitmapData, sizeof lockedBitmapData);
    return SetStatus(GdipCall(eGdipBitmapUnlockBits, nativeImage, static_cast<void*>(FLockState)));
}
Status TGPBitmap::GetPixel(Integer x, Integer y, ARGB& color)
{
    // Zero is fully transparent black, which a real pixel may also be, so the status has to be
    // checked.
    color = 0;
    return SetStatus(GdipCall(eGdipBitmapGetPixel, nativeImage, x, y, &color));
}
Status TGPBitmap::SetPixel(Integer x, Integer y, ARGB color)
{
    return SetStatus(GdipCall(eGdipBitmapSetPixel, nativeImage, x, y, color));
}
// Changes only the recorded dots per inch, which affect the drawn size. The pixels and their
// number stay the same.
Status TGPBitmap::SetResolution(Single xdpi, Single ydpi)
{
    return SetStatus(GdipCall(eGdipBitmapSetResolution, nativeImage, xdpi, ydpi));
}
// Creates a new GDI bitmap that belongs to the caller, who releases it with DeleteObject. The
// background colour shows where the source is transparent.
Status TGPBitmap::GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn)
{
    return SetStatus(GdipCall(eGdipCreateHBITMAPFromBitmap, nativeImage, &hbmReturn, colorBackground));
}
// The icon is likewise the caller's, to be released with DestroyIcon.
Status TGPBitmap::GetHICON(HICON& hicon) { return SetStatus(GdipCall(eGdipCreateHICONFromBitmap, nativeImage, &hicon)); }

// ---- Image attributes

TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCall(eGdipCreateImageAttributes, &nativeImageAttr); }
TGPImageAttributes::~TGPImageAttributes() { GdipCall(eGdipDisposeImageAttributes, nativeImageAttr); }
// Returns a wrapper even on failure, with the error in its status.
std::unique_ptr<TGPImageAttributes> TGPImageAttributes::Clone()
{
    void* copy = nullptr;
    SetStatus(GdipCall(eGdipCloneImageAttributes, nativeImageAttr, &copy));
    return std::make_unique<TGPImageAttributes>(copy, lastResult);
}
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesToIdentity, nativeImageAttr, type_));
}
Status TGPImageAttributes::Reset(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipResetImageAttributes, nativeImageAttr, type_));
}

namespace {
// The native setters take a BOOL, for which anything other than 0 is true. Setting and clearing an
// adjustment use the same native entry and differ in this argument.
constexpr int Enable = -1, Disable = 0;
}  // namespace

// Applies one matrix to colours and greys alike; the null in the place of the grey matrix says
// there is no separate one. SetColorMatrices fills that place.
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesColorMatrix, nativeImageAttr, type_, Enable, &colorMatrix,
                              static_cast<const ColorMatrix*>(nullptr), mode));
}
Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesColorMatrix, nativeImageAttr, type_, Disable,
                              static_cast<const ColorMatrix*>(nullptr), static_cast<const ColorMatrix*>(nullptr),
                              ColorMatrixFlagsDefault));
}
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                                            ColorMatrixFlags mode, ColorAdjustType type_)
{
    return SetStatus(
        GdipCall(eGdipSetImageAttributesColorMatrix, nativeImageAttr, type_, Enable, &colorMatrix, &grayMatrix, mode));
}
// Both matrices are held by one native setting, so the single clear covers them together.
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type_) { return ClearColorMatrix(type_); }
Status TGPImageAttributes::SetThreshold(Single threshold, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesThreshold, nativeImageAttr, type_, Enable, threshold));
}
Status TGPImageAttributes::ClearThreshold(ColorAdjustType type_)
{
    // The value has no effect when disabling, but the native function still expects an argument
    // there. Spelling it Single(0) gives it the type that SetThreshold passes; the other clear
    // methods fill their unused places in the same way.
    return SetStatus(GdipCall(eGdipSetImageAttributesThreshold, nativeImageAttr, type_, Disable, Single(0)));
}
Status TGPImageAttributes::SetGamma(Single gamma, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesGamma, nativeImageAttr, type_, Enable, gamma));
}
Status TGPImageAttributes::ClearGamma(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesGamma, nativeImageAttr, type_, Disable, Single(0)));
}
// Suspends colour adjustment for the category without discarding its settings, so ClearNoOp brings
// them back into force.
Status TGPImageAttributes::SetNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesNoOp, nativeImageAttr, type_, Enable));
}
Status TGPImageAttributes::ClearNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesNoOp, nativeImageAttr, type_, Disable));
}
// Pixels whose components all lie between the two colours become transparent. With 0xFFF0F0F0 and
// 0xFFFFFFFF, an opaque grey of 0xF6 per channel is within the range, while 0xE0 is not.
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesColorKeys, nativeImageAttr, type_, Enable, colorLow, colorHigh));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesColorKeys, nativeImageAttr, type_, Disable, ARGB(0), ARGB(0)));
}
Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesOutputChannel, nativeImageAttr, type_, Enable, channelFlags));
}
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type_)
{
    // The flag value only fills the argument place while disabling; it selects no channel.
    return SetStatus(
        GdipCall(eGdipSetImageAttributesOutputChannel, nativeImageAttr, type_, Disable, ColorChannelFlagsLast));
}
Status TGPImageAttributes::SetOutputChannelColorProfile(const String& colorProfileFilename, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesOutputChannelColorProfile, nativeImageAttr, type_, Enable,
                              colorProfileFilename.c_str()));
}
Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type_)
{
    // No file name is needed to disable the profile. The cast gives the null the same character
    // pointer type as the name passed when enabling.
    return SetStatus(GdipCall(eGdipSetImageAttributesOutputChannelColorProfile, nativeImageAttr, type_, Disable,
                              static_cast<const char16_t*>(nullptr)));
}
// The size counts entries in the map, not bytes. Each entry pairs an old colour with the one that
// replaces it.
Status TGPImageAttributes::SetRemapTable(Cardinal mapSize, const ColorMap* map, ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesRemapTable, nativeImageAttr, type_, Enable, mapSize, map));
}
Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type_)
{
    return SetStatus(GdipCall(eGdipSetImageAttributesRemapTable, nativeImageAttr, type_, Disable, Cardinal(0),
                              static_cast<const ColorMap*>(nullptr)));
}
// Shorthand for the brush category of the general remap table, so a table set here can also be
// cleared through ClearRemapTable with that category.
Status TGPImageAttributes::SetBrushRemapTable(Cardinal mapSize, const ColorMap* map)
{
    return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}
Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp)
{
    // The flag is widened to int because the native parameter is a four-byte BOOL. There is no
    // category argument, as the wrap mode applies to the image as a whole.
    return SetStatus(GdipCall(eGdipSetImageAttributesWrapMode, nativeImageAttr, wrap, color, static_cast<int>(clamp)));
}
// The palette is both input and output: its colours are replaced by the adjusted ones, so copy it
// beforehand if the originals are needed.
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType)
{
    return SetStatus(
        GdipCall(eGdipGetImageAttributesAdjustedPalette, nativeImageAttr, colorPalette, colorAdjustType));
}

// ---- Cached bitmaps

TGPCachedBitmap::TGPCachedBitmap(TGPBitmap* bitmap, TGPGraphics* graphics)
{
    // Stores the pixels in the format of the device behind the graphics object, so the result
    // suits drawing to that device and has to be rebuilt when its display format changes. A null
    // argument is passed on as a null handle and shows up in lastResult.
    lastResult = GdipCall(eGdipCreateCachedBitmap, bitmap ? bitmap->Native() : nullptr,
                          graphics ? graphics->Native() : nullptr, &nativeCachedBitmap);
}
TGPCachedBitmap::~TGPCachedBitmap() { GdipCall(eGdipDeleteCachedBitmap, nativeCachedBitmap); }
