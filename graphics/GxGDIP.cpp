// The statically bound GDI+ wrapper: flat functions imported at link time, the layer's device
// contexts, world transforms, fonts and streams through its bridge, GDI+ started for this unit
// with its own token.
#include "graphics/GxGDIP.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/GxGDIPlusClasses.h"

namespace {
// Sixteen bytes in the layout of a Windows GUID: 4, then 2 and 2, then 8. GdipGetImageRawFormat
// writes straight into it, so neither the order nor the widths of the fields may change.
struct TGuid {
    Cardinal Data1;
    Word Data2, Data3;
    std::uint8_t Data4[8];
};
}  // namespace

extern "C" {
Status GdipCreateMatrix3(const TGPRectF* rect, const TGPPointF* dstplg, void** matrix);
Status GdipCreateMatrix3I(const TGPRect* rect, const TGPPoint* dstplg, void** matrix);
// points and types run in parallel: types[i] says what points[i] is, so both arrays must hold
// count entries.
Status GdipCreatePath2(const TGPPointF* points, const std::uint8_t* types, int count, int fillMode, void** path);
Status GdipGetPathTypes(void* path, std::uint8_t* types, int count);
Status GdipAddPathCurve3(void* path, const TGPPointF* points, int count, int offset, int numberOfSegments,
                         Single tension);
Status GdipAddPathBezierI(void* path, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
Status GdipCreateTexture2I(void* image, int wrap, int x, int y, int width, int height, void** brush);
Status GdipCreateTextureIA(void* image, void* attributes, Single x, Single y, Single width, Single height,
                           void** brush);
Status GdipCreateTextureIAI(void* image, void* attributes, int x, int y, int width, int height, void** brush);
Status GdipCreateLineBrushI(const TGPPoint* point1, const TGPPoint* point2, ARGB color1, ARGB color2, int wrap,
                            void** brush);
Status GdipCreateLineBrushFromRectI(const TGPRect* rect, ARGB color1, ARGB color2, int mode, int wrap, void** brush);
Status GdipCreateLineBrushFromRectWithAngleI(const TGPRect* rect, ARGB color1, ARGB color2, Single angle,
                                             int isAngleScalable, int wrap, void** brush);
Status GdipGetCompositingQuality(void* graphics, int* quality);
Status GdipDrawEllipseI(void* graphics, void* pen, int x, int y, int width, int height);
Status GdipFillEllipseI(void* graphics, void* brush, int x, int y, int width, int height);
Status GdipFillPolygonI(void* graphics, void* brush, const TGPPoint* points, int count, int fillMode);
Status GdipDrawImageI(void* graphics, void* image, int x, int y);
Status GdipDrawImageRectI(void* graphics, void* image, int x, int y, int width, int height);
Status GdipSaveImageToFile(void* image, const char16_t* filename, const void* encoder, const void* params);
// GdipAlloc and GdipFree are a pair. Memory from one must go back through the other, never through
// the C++ heap, which is why TGdiplusBase replaces both operators.
void* GdipAlloc(std::size_t size);
void GdipFree(void* p);
Status GdipCreateMatrix(void** matrix);
Status GdipCreateMatrix2(Single m11, Single m12, Single m21, Single m22, Single dx, Single dy, void** matrix);
Status GdipCloneMatrix(void* matrix, void** clone);
Status GdipDeleteMatrix(void* matrix);
Status GdipSetMatrixElements(void* matrix, Single m11, Single m12, Single m21, Single m22, Single dx, Single dy);
Status GdipGetMatrixElements(void* matrix, Single* elements);
Status GdipMultiplyMatrix(void* matrix, void* other, int order);
Status GdipTranslateMatrix(void* matrix, Single dx, Single dy, int order);
Status GdipScaleMatrix(void* matrix, Single sx, Single sy, int order);
Status GdipRotateMatrix(void* matrix, Single angle, int order);
Status GdipInvertMatrix(void* matrix);
Status GdipShearMatrix(void* matrix, Single sx, Single sy, int order);
Status GdipTransformMatrixPointsI(void* matrix, TGPPoint* points, int count);
Status GdipVectorTransformMatrixPoints(void* matrix, TGPPointF* points, int count);
Status GdipVectorTransformMatrixPointsI(void* matrix, TGPPoint* points, int count);
Status GdipCreateTexture(void* image, int wrap, void** brush);
Status GdipCreateTexture2(void* image, int wrap, Single x, Single y, Single width, Single height, void** brush);
Status GdipResetTextureTransform(void* brush);
Status GdipTranslateTextureTransform(void* brush, Single dx, Single dy, int order);
Status GdipScaleTextureTransform(void* brush, Single sx, Single sy, int order);
Status GdipRotateTextureTransform(void* brush, Single angle, int order);
Status GdipSetTextureWrapMode(void* brush, int wrap);
Status GdipGetTextureWrapMode(void* brush, int* wrap);
Status GdipGetTextureImage(void* brush, void** image);
Status GdipAddPathRectangleI(void* path, int x, int y, int width, int height);
Status GdipAddPathPolygonI(void* path, const TGPPoint* points, int count);
Status GdipAddPathCurve(void* path, const TGPPointF* points, int count);
Status GdipAddPathCurve2(void* path, const TGPPointF* points, int count, Single tension);
Status GdipAddPathString(void* path, const char16_t* text, int length, void* family, int style, Single emSize,
                         const TGPRectF* layout, void* format);
Status GdipDrawBeziers(void* graphics, void* pen, const TGPPointF* points, int count);
Status GdipCreateImageAttributes(void** attributes);
Status GdipCloneImageAttributes(void* attributes, void** clone);
Status GdipDisposeImageAttributes(void* attributes);
Status GdipSetImageAttributesToIdentity(void* attributes, int type);
Status GdipResetImageAttributes(void* attributes, int type);
// One entry both sets and clears the matrix: enable picks which, and the clearing wrapper passes
// null for both matrices. The other image attribute settings that carry an enable argument work
// the same way.
Status GdipSetImageAttributesColorMatrix(void* attributes, int type, int enable, const ColorMatrix* matrix,
                                         const ColorMatrix* gray, int flags);
Status GdipSetImageAttributesThreshold(void* attributes, int type, int enable, Single threshold);
Status GdipSetImageAttributesGamma(void* attributes, int type, int enable, Single gamma);
Status GdipSetImageAttributesNoOp(void* attributes, int type, int enable);
Status GdipSetImageAttributesColorKeys(void* attributes, int type, int enable, ARGB low, ARGB high);
Status GdipSetImageAttributesOutputChannel(void* attributes, int type, int enable, int flags);
Status GdipSetImageAttributesOutputChannelColorProfile(void* attributes, int type, int enable,
                                                       const char16_t* filename);
Status GdipSetImageAttributesRemapTable(void* attributes, int type, int enable, Cardinal size, const ColorMap* map);
Status GdipSetImageAttributesWrapMode(void* attributes, int wrap, ARGB color, int clamp);
Status GdipGetImageAttributesAdjustedPalette(void* attributes, ColorPalette* palette, int type);
Status GdipTransformMatrixPoints(void* matrix, TGPPointF* points, int count);
Status GdipIsMatrixInvertible(void* matrix, int* result);
Status GdipIsMatrixIdentity(void* matrix, int* result);
Status GdipCreateStringFormat(int flags, Word language, void** format);
Status GdipCloneStringFormat(void* format, void** clone);
Status GdipDeleteStringFormat(void* format);
Status GdipSetStringFormatAlign(void* format, int align);
Status GdipGetStringFormatAlign(void* format, int* align);
Status GdipSetStringFormatLineAlign(void* format, int align);
Status GdipGetStringFormatLineAlign(void* format, int* align);
Status GdipSetStringFormatFlags(void* format, int flags);
Status GdipGetStringFormatFlags(void* format, int* flags);
Status GdipSetStringFormatTrimming(void* format, int trimming);
Status GdipGetStringFormatTrimming(void* format, int* trimming);
Status GdipSetStringFormatHotkeyPrefix(void* format, int prefix);
Status GdipGetStringFormatHotkeyPrefix(void* format, int* prefix);
Status GdipDeleteBrush(void* brush);
Status GdipCreateSolidFill(ARGB color, void** brush);
Status GdipCreateHatchBrush(int style, ARGB fore, ARGB back, void** brush);
Status GdipGetHatchStyle(void* brush, int* style);
Status GdipGetHatchForegroundColor(void* brush, ARGB* color);
Status GdipGetHatchBackgroundColor(void* brush, ARGB* color);
Status GdipCreateLineBrush(const TGPPointF* p1, const TGPPointF* p2, ARGB c1, ARGB c2, int wrap, void** brush);
Status GdipCreateLineBrushFromRect(const TGPRectF* rect, ARGB c1, ARGB c2, int mode, int wrap, void** brush);
Status GdipCreateLineBrushFromRectWithAngle(const TGPRectF* rect, ARGB c1, ARGB c2, Single angle, int scalable,
                                            int wrap, void** brush);
Status GdipSetLineGammaCorrection(void* brush, int use);
Status GdipSetLinePresetBlend(void* brush, const ARGB* colors, const Single* positions, int count);
Status GdipCreatePen1(ARGB color, Single width, int unit, void** pen);
Status GdipCreatePen2(void* brush, Single width, int unit, void** pen);
Status GdipDeletePen(void* pen);
Status GdipGetPenBrushFill(void* pen, void** brush);
Status GdipSetPenBrushFill(void* pen, void* brush);
Status GdipGetPenDashStyle(void* pen, int* style);
Status GdipSetPenDashStyle(void* pen, int style);
Status GdipGetPenFillType(void* pen, int* type);
Status GdipSetPenEndCap(void* pen, int cap);
Status GdipDeleteFontFamily(void* family);
Status GdipGetFamilyName(void* family, char16_t* name, Word language);
Status GdipGetGenericFontFamilySansSerif(void** family);
Status GdipGetGenericFontFamilySerif(void** family);
Status GdipGetGenericFontFamilyMonospace(void** family);
Status GdipCreateFont(void* family, Single size, int style, int unit, void** font);
Status GdipDeleteFont(void* font);
Status GdipGetFontStyle(void* font, int* style);
Status GdipGetFontSize(void* font, Single* size);
Status GdipGetFamily(void* font, void** family);
Status GdipCreatePath(int fillMode, void** path);
Status GdipDeletePath(void* path);
Status GdipGetPointCount(void* path, int* count);
Status GdipGetPathPoints(void* path, TGPPointF* points, int count);
// matrix and pen are optional. With both null the result is the box of the path as it stands, with
// no transform and no allowance for line width.
Status GdipGetPathWorldBounds(void* path, TGPRectF* bounds, void* matrix, void* pen);
Status GdipResetPath(void* path);
Status GdipClosePathFigure(void* path);
Status GdipAddPathLine(void* path, Single x1, Single y1, Single x2, Single y2);
Status GdipAddPathLine2(void* path, const TGPPointF* points, int count);
Status GdipAddPathRectangle(void* path, Single x, Single y, Single width, Single height);
Status GdipAddPathEllipse(void* path, Single x, Single y, Single width, Single height);
Status GdipAddPathArc(void* path, Single x, Single y, Single width, Single height, Single start, Single sweep);
Status GdipAddPathPie(void* path, Single x, Single y, Single width, Single height, Single start, Single sweep);
Status GdipAddPathPolygon(void* path, const TGPPointF* points, int count);
Status GdipAddPathBezier(void* path, Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                         Single y4);
Status GdipCreateRegionRect(const TGPRectF* rect, void** region);
Status GdipCreateRegionPath(void* path, void** region);
Status GdipDeleteRegion(void* region);
Status GdipCombineRegionPath(void* region, void* path, int mode);
Status GdipCombineRegionRegion(void* region, void* other, int mode);
Status GdipLoadImageFromFile(const char16_t* filename, void** image);
Status GdipLoadImageFromFileICM(const char16_t* filename, void** image);
Status GdipDisposeImage(void* image);
Status GdipGetImageRawFormat(void* image, TGuid* format);
Status GdipGetImageWidth(void* image, Cardinal* width);
Status GdipGetImageHeight(void* image, Cardinal* height);
Status GdipGetImagePixelFormat(void* image, int* format);
Status GdipGetImageThumbnail(void* image, Cardinal w, Cardinal h, void** thumb, void* callback, void* data);
Status GdipImageRotateFlip(void* image, int type);
Status GdipSaveAddImage(void* image, void* newImage, const void* params);
Status GdipGetImageGraphicsContext(void* image, void** graphics);
Status GdipFlush(void* graphics, int intention);
Status GdipGraphicsClear(void* graphics, ARGB color);
Status GdipSetTextRenderingHint(void* graphics, int hint);
Status GdipGetTextRenderingHint(void* graphics, int* hint);
Status GdipSetSmoothingMode(void* graphics, int mode);
Status GdipGetSmoothingMode(void* graphics, int* mode);
Status GdipSetCompositingQuality(void* graphics, int quality);
Status GdipSetClipRegion(void* graphics, void* region, int mode);
Status GdipSetClipPath(void* graphics, void* path, int mode);
Status GdipSetClipRect(void* graphics, Single x, Single y, Single width, Single height, int mode);
Status GdipResetClip(void* graphics);
Status GdipDrawLine(void* graphics, void* pen, Single x1, Single y1, Single x2, Single y2);
Status GdipDrawRectangle(void* graphics, void* pen, Single x, Single y, Single width, Single height);
Status GdipDrawEllipse(void* graphics, void* pen, Single x, Single y, Single width, Single height);
Status GdipDrawArc(void* graphics, void* pen, Single x, Single y, Single width, Single height, Single start,
                   Single sweep);
Status GdipDrawBezier(void* graphics, void* pen, Single x1, Single y1, Single x2, Single y2, Single x3, Single y3,
                      Single x4, Single y4);
Status GdipDrawPath(void* graphics, void* pen, void* path);
Status GdipFillRectangle(void* graphics, void* brush, Single x, Single y, Single width, Single height);
Status GdipFillEllipse(void* graphics, void* brush, Single x, Single y, Single width, Single height);
Status GdipFillPolygon(void* graphics, void* brush, const TGPPointF* points, int count, int fillMode);
Status GdipFillPath(void* graphics, void* brush, void* path);
Status GdipDrawImage(void* graphics, void* image, Single x, Single y);
Status GdipDrawImageRect(void* graphics, void* image, Single x, Single y, Single width, Single height);
// box receives the measured rectangle. fitted and lines are optional outputs, and the wrappers in
// this unit pass null for both.
Status GdipMeasureString(void* graphics, const char16_t* text, int length, void* font, const TGPRectF* layout,
                         void* format, TGPRectF* box, int* fitted, int* lines);
Status GdipDrawString(void* graphics, const char16_t* text, int length, void* font, const TGPRectF* layout,
                      void* format, void* brush);
}

namespace GxGDIP {

namespace {
// The flat functions that take the layer's device contexts, fonts and streams, those of the world
// transform and the start-up that counts come from the bridge.
template <typename F>
F Bridged(const char* name)
{
    // The name is looked up on each call and nothing here keeps the pointer. The cast is
    // unchecked: the type F written at the call site must match the real signature of the named
    // function exactly, since a mismatch compiles and corrupts the call.
    return reinterpret_cast<F>(GdiplusBridgeEntry(name));
}
// Bridge entries return a plain int, which each of these helpers turns into Status, so callers can
// hand it to SetStatus just like the result of a linked function.
Status CreateFromHDC(HDC hdc, void** graphics)
{
    return Status(Bridged<int (*)(HDC, void**)>("GdipCreateFromHDC")(hdc, graphics));
}
// Also frees a graphics made by the linked GdipGetImageGraphicsContext, since ~TGPGraphics has
// this one way of deleting.
Status DeleteGraphics(void* graphics)
{
    return Status(Bridged<int (*)(void*)>("GdipDeleteGraphics")(graphics));
}
// A device context obtained here has to go back through ReleaseDC with the same graphics. GDI+
// treats the graphics as busy in between and refuses to draw on it.
Status GetDC(void* graphics, HDC* hdc)
{
    return Status(Bridged<int (*)(void*, HDC*)>("GdipGetDC")(graphics, hdc));
}
Status ReleaseDC(void* graphics, HDC hdc)
{
    return Status(Bridged<int (*)(void*, HDC)>("GdipReleaseDC")(graphics, hdc));
}
// A null collection means the fonts installed on the system; otherwise the name is looked up in
// the given private collection.
Status CreateFontFamilyFromName(const char16_t* name, void* collection, void** family)
{
    return Status(Bridged<int (*)(const char16_t*, void*, void**)>("GdipCreateFontFamilyFromName")(name, collection,
                                                                                                   family));
}
Status LoadImageFromStream(IStream* stream, void** image)
{
    return Status(Bridged<int (*)(IStream*, void**)>("GdipLoadImageFromStream")(stream, image));
}
// A graphics on a canvas keeps the canvas's own transform apart from the caller's.
Status SetWorldTransform(void* graphics, void* matrix)
{
    return Status(Bridged<int (*)(void*, void*)>("GdipSetWorldTransform")(graphics, matrix));
}
Status ResetWorldTransform(void* graphics)
{
    return Status(Bridged<int (*)(void*)>("GdipResetWorldTransform")(graphics));
}
// order decides which side the new matrix goes on: prepended, it acts on coordinates before the
// existing transform; appended, after it. The translate, scale and rotate helpers below take it in
// the same sense.
Status MultiplyWorldTransform(void* graphics, void* matrix, int order)
{
    return Status(Bridged<int (*)(void*, void*, int)>("GdipMultiplyWorldTransform")(graphics, matrix, order));
}
Status TranslateWorldTransform(void* graphics, Single dx, Single dy, int order)
{
    return Status(Bridged<int (*)(void*, Single, Single, int)>("GdipTranslateWorldTransform")(graphics, dx, dy, order));
}
Status ScaleWorldTransform(void* graphics, Single sx, Single sy, int order)
{
    return Status(Bridged<int (*)(void*, Single, Single, int)>("GdipScaleWorldTransform")(graphics, sx, sy, order));
}
Status RotateWorldTransform(void* graphics, Single angle, int order)
{
    return Status(Bridged<int (*)(void*, Single, int)>("GdipRotateWorldTransform")(graphics, angle, order));
}
Status SaveImageToStream(void* image, IStream* stream, const void* encoder, const void* params)
{
    return Status(Bridged<int (*)(void*, IStream*, const void*, const void*)>("GdipSaveImageToStream")(
        image, stream, encoder, params));
}

// Passed to GdiplusStartup as an untyped pointer, so the field order and sizes must stay those of
// GdiplusStartupInput. The defaults are the values really used, because no other code here writes
// to the record.
struct TStartupInput {
    Cardinal GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    // With the background thread suppressed, GdiplusStartup requires an output record, so Startup
    // passes StartupOutput rather than null.
    int SuppressBackgroundThread = 1;
    int SuppressExternalCodecs = 0;
};
// Filled in by GdiplusStartup with the two hook functions that stand in for the suppressed
// background thread.
struct TStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};
TStartupInput StartupInput;
TStartupOutput StartupOutput;
// Written by GdiplusStartup and handed back to GdiplusShutdown. It must outlive the unit object
// below, which reads it in its destructor.
std::uintptr_t StartupToken = 0;

void Startup()
{
    // The status is dropped, so a failed start shows up later: as a failed status from a flat
    // call, or as std::bad_alloc from TGdiplusBase::operator new.
    Bridged<int (*)(std::uintptr_t*, const void*, void*)>("GdiplusStartup")(&StartupToken, &StartupInput,
                                                                             &StartupOutput);
}

// The notification hook of GDI+ is called only on Windows releases before 6; the system answers 10.
struct TGDIPUnit {
    TGDIPUnit()
    {
        // A library module does not start GDI+ here, as GdiplusStartup must not be called from
        // DllMain. In that case the first allocation in TGdiplusBase::operator new can start it
        // instead.
        if (!ModuleIsLibrary()) Startup();
    }
    ~TGDIPUnit()
    {
        // The same test as in the constructor, so that the shutdown answers the start made there
        // and nothing else.
        if (!ModuleIsLibrary()) Bridged<void (*)(std::uintptr_t)>("GdiplusShutdown")(StartupToken);
    }
};
// Exists for its side effect: the comma expression runs InitializeGxGDIP and then yields true,
// which brings GDI+ up while this unit's globals are being initialised, without a call from the
// program.
const bool GDIPStarted = (InitializeGxGDIP(), true);

// Packs the style set into the flag word of GDI+, where bold is 1, italic 2, underline 4 and
// strikeout 8. Bold with italic gives 3, an empty set gives 0. MakeFont creates with this value
// and MakeFontEx compares with it, so both must go through this one function.
Integer StyleBits(const TFontStyles& style)
{
    return (style.Contains(TFontStyle::fsBold) ? FontStyleBold : 0) |
           (style.Contains(TFontStyle::fsItalic) ? FontStyleItalic : 0) |
           (style.Contains(TFontStyle::fsUnderline) ? FontStyleUnderline : 0) |
           (style.Contains(TFontStyle::fsStrikeOut) ? FontStyleStrikeout : 0);
}

// nearbyint follows the current rounding mode, by default to nearest with halves going to the even
// neighbour: 12.5 gives 12 and 13.5 gives 14. Adding 0.5 and truncating would give 13 for the
// first and shift text sizes by a pixel.
Integer RoundToEven(double x)
{
    return static_cast<Integer>(std::nearbyint(x));
}

// A null wrapper becomes a null handle, so the drawing methods never dereference a missing pen,
// brush, font or format. A required object that is missing then comes back from GDI+ as an error
// status, while a missing string format simply means the default layout.
void* NativeOf(TGPPen* pen) { return pen ? pen->Native() : nullptr; }
void* NativeOf(TGPBrush* brush) { return brush ? brush->Native() : nullptr; }
void* NativeOf(TGPFont* font) { return font ? font->Native() : nullptr; }
void* NativeOf(TGPStringFormat* format) { return format ? format->Native() : nullptr; }
}  // namespace

// The run-time-bound wrapper starts first and stops last.
void InitializeGxGDIP()
{
    // Has to come before the static below. Statics are destroyed in reverse order of completion,
    // so what is completed in this call is torn down after the unit.
    InitializeGxGDIPlusClasses();
    // A function static is built once, on the first call, so InitializeGxGDIP may be called again
    // from elsewhere without starting GDI+ twice.
    static TGDIPUnit unit;
}

TGPPointF MakePoint(Single X, Single Y) { return {X, Y}; }
TGPRectF MakeRect(Single X, Single Y, Single Width, Single Height) { return {X, Y, Width, Height}; }
// Puts alpha in the top byte, then red, green and blue: 255, 0x12, 0x34, 0x56 gives 0xFF123456.
ARGB MakeColor(std::uint8_t A, std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    // Each byte is widened to ARGB before it is shifted. Left alone it would be promoted to int,
    // and an alpha of 128 or more shifted by 24 would run into the sign bit.
    return (ARGB(A) << 24) | (ARGB(R) << 16) | (ARGB(G) << 8) | ARGB(B);
}
// A TColor holds red in its lowest byte, the reverse of ARGB, so the bytes are taken apart and put
// together again. With alpha 255, 0x563412 becomes 0xFF123456.
ARGB MakeColor(std::uint8_t A, TColor Color)
{
    // The conversion comes first, so the masks below work on the bytes of a real RGB value and not
    // on the raw TColor.
    auto rgb = static_cast<Cardinal>(ColorToRGB(Color));
    return MakeColor(A, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
ARGB OpaqueARGB(TColor Color) { return MakeColor(255, Color); }

// Allocates wrapper objects from the GDI+ heap, zero-filled before the constructor runs. Nothing
// is returned as null: failure ends in an exception.
void* TGdiplusBase::operator new(std::size_t size)
{
    void* memory = GdipAlloc(size);
    // GdipAlloc can fail simply because GDI+ is not running, which is the normal case for the
    // first object in a library module. So GDI+ is started and the request is made once more
    // before giving up.
    if (!memory) {
        Startup();
        memory = GdipAlloc(size);
    }
    if (!memory) throw std::bad_alloc();
    std::memset(memory, 0, size);
    return memory;
}

void TGdiplusBase::operator delete(void* p)
{
    // The null test keeps GdipFree from being called for a delete of a null pointer.
    if (p) GdipFree(p);
}

// ---- Status rule

#define GXGDIP_SET_STATUS(Class, field)         \
    TStatus Class::SetStatus(TStatus status)    \
    {                                           \
        if (status != Ok) field = status;       \
        return status;                          \
    }
// SetStatus keeps failures only. If one call fails with InvalidParameter and the next succeeds,
// the second returns Ok but the field still holds InvalidParameter. A caller can therefore run
// several calls and look once at the end. Constructors assign the field directly instead, so after
// construction it tells how the creation went.
GXGDIP_SET_STATUS(TGPMatrix, lastResult)
GXGDIP_SET_STATUS(TGPStringFormat, lastError)
GXGDIP_SET_STATUS(TGPBrush, lastResult)
GXGDIP_SET_STATUS(TGPPen, lastResult)
GXGDIP_SET_STATUS(TGPFontFamily, lastResult)
GXGDIP_SET_STATUS(TGPFont, lastResult)
GXGDIP_SET_STATUS(TGPGraphicsPath, lastResult)
GXGDIP_SET_STATUS(TGPRegion, lastResult)
GXGDIP_SET_STATUS(TGPImage, lastResult)
GXGDIP_SET_STATUS(TGPGraphics, lastResult)
GXGDIP_SET_STATUS(TGPImageAttributes, lastResult)
#undef GXGDIP_SET_STATUS

TStatus TGPMatrix::GetLastStatus()
{
    // Reading clears: the stored failure is handed out once and the field goes back to Ok, so a
    // second read gives Ok unless something has failed in between. The image attributes and
    // graphics versions below follow the same rule.
    TStatus s = lastResult;
    lastResult = Ok;
    return s;
}

TStatus TGPImageAttributes::GetLastStatus()
{
    TStatus s = lastResult;
    lastResult = Ok;
    return s;
}

TStatus TGPGraphics::GetLastStatus()
{
    TStatus s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- Matrices

TGPMatrix::TGPMatrix() { lastResult = GdipCreateMatrix(&nativeMatrix); }
// The order is that of the GDI+ matrix: the 2 by 2 part row by row, then the translation. A point
// maps to x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22 + dy.
TGPMatrix::TGPMatrix(Single m11, Single m12, Single m21, Single m22, Single dx, Single dy)
{
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}
// dstplg is declared as one point, but its address is passed as the start of an array. GDI+ reads
// three points from it, the images of the rectangle's top-left, top-right and bottom-left corners,
// so the caller must pass the first element of a three-point array. The integer version below
// needs the same.
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg)
{
    lastResult = GdipCreateMatrix3(&rect, &dstplg, &nativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg)
{
    lastResult = GdipCreateMatrix3I(&rect, &dstplg, &nativeMatrix);
}
TGPMatrix::~TGPMatrix() { GdipDeleteMatrix(nativeMatrix); }
// Gives an independent matrix in a new wrapper. On failure the result is null and the reason is in
// lastResult of this matrix, so test the pointer before use.
std::unique_ptr<TGPMatrix> TGPMatrix::Clone()
{
    void* copy = nullptr;
    if (SetStatus(GdipCloneMatrix(nativeMatrix, &copy)) != Ok) return nullptr;
    return std::unique_ptr<TGPMatrix>(new TGPMatrix(copy));
}
// The array is taken by reference to exactly six elements, so a buffer of another size does not
// compile.
TStatus TGPMatrix::GetElements(Single (&m)[6]) { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
TStatus TGPMatrix::SetElements(Single m11, Single m12, Single m21, Single m22, Single dx, Single dy)
{
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}
Single TGPMatrix::OffsetX()
{
    Single m[6] = {};
    // Elements 0 to 3 are the 2 by 2 part, 4 and 5 the translation. An identity matrix translated
    // by (10, 20) has m[4] = 10 and m[5] = 20. A failed read gives 0, which looks like a real
    // offset, so the stored status is what tells them apart.
    return GetElements(m) == Ok ? m[4] : 0.0f;
}
Single TGPMatrix::OffsetY()
{
    Single m[6] = {};
    return GetElements(m) == Ok ? m[5] : 0.0f;
}
// Writes the identity into the existing handle: ones on the diagonal and no translation.
TStatus TGPMatrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
// Changes this matrix in place and leaves the argument as it was. A null argument goes on as a
// null handle for GDI+ to refuse.
TStatus TGPMatrix::Multiply(TGPMatrix* matrix, MatrixOrder order)
{
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, matrix ? matrix->nativeMatrix : nullptr, order));
}
TStatus TGPMatrix::Translate(Single offsetX, Single offsetY, MatrixOrder order)
{
    return SetStatus(GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
}
TStatus TGPMatrix::Scale(Single scaleX, Single scaleY, MatrixOrder order)
{
    return SetStatus(GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
}
TStatus TGPMatrix::Rotate(Single angle, MatrixOrder order) { return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order)); }
// Move the centre to the origin, rotate, move it back, in the given order.
TStatus TGPMatrix::RotateAt(Single angle, const TGPPointF& center, MatrixOrder order)
{
    // A prepended step acts before those already in the matrix, so the three steps are issued
    // backwards here. Either branch rotates about the centre. With 90 degrees and centre (10, 0),
    // the point (10, 5) goes to (0, 5), then (-5, 0), then (5, 0), while the centre stays where it
    // is.
    if (order == MatrixOrderPrepend) {
        SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
        SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
        return SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    }
    // Appended steps act in the order they are issued, so this branch reads naturally. The
    // returned status is that of the last step only; a failure in the first two is found in
    // lastResult.
    SetStatus(GdipTranslateMatrix(nativeMatrix, -center.X, -center.Y, order));
    SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(GdipTranslateMatrix(nativeMatrix, center.X, center.Y, order));
}
TStatus TGPMatrix::Shear(Single shearX, Single shearY, MatrixOrder order)
{
    return SetStatus(GdipShearMatrix(nativeMatrix, shearX, shearY, order));
}
// Replaces the matrix by its inverse. A singular matrix, such as one scaled by 0, makes the call
// fail; IsInvertible can be asked beforehand.
TStatus TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
// The points are overwritten with their images. In this integer version the results are rounded to
// whole coordinates, so repeated transforms lose precision that the TGPPointF version keeps.
TStatus TGPMatrix::TransformPoints(TGPPoint* pts, Integer count)
{
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
}
// Vectors take the 2 by 2 part but not the translation. Under a pure shift of (10, 20) the point
// (1, 2) moves to (11, 22), while the vector (1, 2) is unchanged. Use it for directions and sizes.
TStatus TGPMatrix::TransformVectors(TGPPointF* pts, Integer count)
{
    return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, pts, count));
}
TStatus TGPMatrix::TransformVectors(TGPPoint* pts, Integer count)
{
    return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, pts, count));
}
TStatus TGPMatrix::TransformPoints(TGPPointF* pts, Integer count)
{
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
}
bool TGPMatrix::IsInvertible()
{
    // Starts at 0 so that a failed query answers false. The failure itself is kept in lastResult.
    int result = 0;
    SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result));
    return result != 0;
}
bool TGPMatrix::IsIdentity()
{
    int result = 0;
    SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result));
    return result != 0;
}

// ---- String formats

TGPStringFormat::TGPStringFormat(Integer formatFlags, Word language)
{
    lastError = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}
TGPStringFormat::TGPStringFormat(TGPStringFormat* format)
{
    // A null source is passed on as a null handle, so the failure ends up in lastError and not in
    // a crash in the constructor.
    lastError = GdipCloneStringFormat(format ? format->nativeFormat : nullptr, &nativeFormat);
}
TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(nativeFormat); }
TStatus TGPStringFormat::SetAlignment(StringAlignment align) { return SetStatus(GdipSetStringFormatAlign(nativeFormat, align)); }
StringAlignment TGPStringFormat::GetAlignment()
{
    // The getters of this class preset their result to 0 and ignore the returned status. After a
    // failure the caller sees the value 0, which is also a valid setting, StringAlignmentNear
    // here, so lastError has to be read to tell the two apart.
    int align = 0;
    SetStatus(GdipGetStringFormatAlign(nativeFormat, &align));
    return StringAlignment(align);
}
TStatus TGPStringFormat::SetLineAlignment(StringAlignment align)
{
    return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment()
{
    int align = 0;
    SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &align));
    return StringAlignment(align);
}
TStatus TGPStringFormat::SetFormatFlags(Integer flags) { return SetStatus(GdipSetStringFormatFlags(nativeFormat, flags)); }
Integer TGPStringFormat::GetFormatFlags()
{
    int flags = 0;
    SetStatus(GdipGetStringFormatFlags(nativeFormat, &flags));
    return flags;
}
TStatus TGPStringFormat::SetTrimming(StringTrimming trimming)
{
    return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming()
{
    int trimming = 0;
    SetStatus(GdipGetStringFormatTrimming(nativeFormat, &trimming));
    return StringTrimming(trimming);
}
TStatus TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix)
{
    return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, hotkeyPrefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix()
{
    int prefix = 0;
    SetStatus(GdipGetStringFormatHotkeyPrefix(nativeFormat, &prefix));
    return HotkeyPrefix(prefix);
}

// ---- Brushes and pens

TGPBrush::~TGPBrush() { GdipDeleteBrush(nativeBrush); }
// The derived brush classes put their handle in the base field nativeBrush. One destructor in
// TGPBrush can then release any of them, and pens and drawing calls can take a brush without
// knowing its kind.
TGPSolidBrush::TGPSolidBrush(ARGB color) { lastResult = GdipCreateSolidFill(color, &nativeBrush); }
TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor)
{
    lastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &nativeBrush);
}
HatchStyle TGPHatchBrush::GetHatchStyle()
{
    // 0 is itself a hatch style, the horizontal one, so a failed query cannot be recognised by the
    // returned value.
    int style = 0;
    SetStatus(GdipGetHatchStyle(nativeBrush, &style));
    return HatchStyle(style);
}
TStatus TGPHatchBrush::GetForegroundColor(ARGB& color) { return SetStatus(GdipGetHatchForegroundColor(nativeBrush, &color)); }
TStatus TGPHatchBrush::GetBackgroundColor(ARGB& color) { return SetStatus(GdipGetHatchBackgroundColor(nativeBrush, &color)); }
// A null image is passed as a null handle, so a missing picture gives a brush with a failed
// lastResult, not an access through null.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode)
{
    lastResult = GdipCreateTexture(image ? image->Native() : nullptr, wrapMode, &nativeBrush);
}
// Forwards to the overload with Single coordinates; the TGPRect version below reaches the Integer
// one, chosen by the type of the fields alone. The delegated constructor sets both the handle and
// lastResult, so the bodies stay empty.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect)
    : TGPTextureBrush(image, wrapMode, dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height)
{
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect)
    : TGPTextureBrush(image, wrapMode, dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height)
{
}
// The rectangle selects the part of the picture that becomes the tile: with x 16, y 0 and size 16
// by 16, the second 16-pixel square of the top row is repeated.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Integer dstX, Integer dstY, Integer dstWidth,
                                 Integer dstHeight)
{
    lastResult = GdipCreateTexture2I(image ? image->Native() : nullptr, wrapMode, dstX, dstY, dstWidth, dstHeight,
                                     &nativeBrush);
}
// Takes no wrap mode of its own, unlike the other texture constructors. The attributes may be
// null, which means that no colour adjustment is applied.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect, TGPImageAttributes* imageAttributes)
{
    lastResult = GdipCreateTextureIA(image ? image->Native() : nullptr,
                                     imageAttributes ? imageAttributes->Native() : nullptr, dstRect.X, dstRect.Y,
                                     dstRect.Width, dstRect.Height, &nativeBrush);
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRect& dstRect, TGPImageAttributes* imageAttributes)
{
    lastResult = GdipCreateTextureIAI(image ? image->Native() : nullptr,
                                      imageAttributes ? imageAttributes->Native() : nullptr, dstRect.X, dstRect.Y,
                                      dstRect.Width, dstRect.Height, &nativeBrush);
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Single dstX, Single dstY, Single dstWidth,
                                 Single dstHeight)
{
    lastResult = GdipCreateTexture2(image ? image->Native() : nullptr, wrapMode, dstX, dstY, dstWidth, dstHeight,
                                    &nativeBrush);
}
TStatus TGPTextureBrush::ResetTransform() { return SetStatus(GdipResetTextureTransform(nativeBrush)); }
// The transform belongs to the brush and moves the texture, not the shapes filled with it.
TStatus TGPTextureBrush::TranslateTransform(Single dx, Single dy, MatrixOrder order)
{
    return SetStatus(GdipTranslateTextureTransform(nativeBrush, dx, dy, order));
}
TStatus TGPTextureBrush::ScaleTransform(Single sx, Single sy, MatrixOrder order)
{
    return SetStatus(GdipScaleTextureTransform(nativeBrush, sx, sy, order));
}
TStatus TGPTextureBrush::RotateTransform(Single angle, MatrixOrder order)
{
    return SetStatus(GdipRotateTextureTransform(nativeBrush, angle, order));
}
TStatus TGPTextureBrush::SetWrapMode(WrapMode wrapMode) { return SetStatus(GdipSetTextureWrapMode(nativeBrush, wrapMode)); }
WrapMode TGPTextureBrush::GetWrapMode()
{
    int wrap = 0;
    SetStatus(GdipGetTextureWrapMode(nativeBrush, &wrap));
    return WrapMode(wrap);
}
std::unique_ptr<TGPImage> TGPTextureBrush::GetImage()
{
    void* image = nullptr;
    TStatus status = SetStatus(GdipGetTextureImage(nativeBrush, &image));
    // An object comes back even when the call fails. It then holds a null handle and the failed
    // status, so callers check its status, not the pointer. The caller owns the object.
    return std::make_unique<TGPImage>(image, status);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                                               ARGB color2)
{
    // The gradient constructors all fix the wrap mode to WrapModeTile, so the colour run repeats
    // beyond the two points or the rectangle and does not stop at its edge.
    lastResult = GdipCreateLineBrush(&point1, &point2, color1, color2, WrapModeTile, &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1,
                                               ARGB color2)
{
    lastResult = GdipCreateLineBrushI(&point1, &point2, color1, color2, WrapModeTile, &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode)
{
    lastResult = GdipCreateLineBrushFromRectI(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}
// The angle is in degrees, clockwise from the x axis. With isAngleScalable set, GDI+ adapts the
// angle to the proportions of the rectangle.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, Single angle,
                                               bool isAngleScalable)
{
    lastResult = GdipCreateLineBrushFromRectWithAngleI(&rect, color1, color2, angle, isAngleScalable, WrapModeTile,
                                                       &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode)
{
    lastResult = GdipCreateLineBrushFromRect(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, Single angle,
                                               bool isAngleScalable)
{
    lastResult = GdipCreateLineBrushFromRectWithAngle(&rect, color1, color2, angle, isAngleScalable, WrapModeTile,
                                                      &nativeBrush);
}
TStatus TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    return SetStatus(GdipSetLineGammaCorrection(nativeBrush, useGammaCorrection));
}
// presetColors and blendPositions run in parallel and must both hold count entries. GDI+ wants the
// positions rising from 0 to 1: three colours could sit at 0, 0.5 and 1. The two colours given to
// the constructor are then no longer used.
TStatus TGPLinearGradientBrush::SetInterpolationColors(const ARGB* presetColors, const Single* blendPositions,
                                                       Integer count)
{
    return SetStatus(GdipSetLinePresetBlend(nativeBrush, presetColors, blendPositions, count));
}

// UnitWorld ties the width to the world transform: a pen of width 2 draws 6 units wide after a
// scale of 3.
TGPPen::TGPPen(ARGB color, Single width) { lastResult = GdipCreatePen1(color, width, UnitWorld, &nativePen); }
TGPPen::TGPPen(TGPBrush* brush, Single width)
{
    lastResult = GdipCreatePen2(brush ? brush->nativeBrush : nullptr, width, UnitWorld, &nativePen);
}
TGPPen::~TGPPen() { GdipDeletePen(nativePen); }
// Builds a wrapper of the class that fits the pen's fill, then puts the handle from GDI+ into it.
// The caller owns the result, and its destructor releases the handle.
std::unique_ptr<TGPBrush> TGPPen::GetBrush()
{
    std::unique_ptr<TGPBrush> brush;
    // The cases are the pen type numbers of GDI+, from 0 for a solid colour to 4 for a linear
    // gradient. GetPenType gives -1 when its query fails, which lands in the default branch, so
    // null means that the type is unknown.
    switch (GetPenType()) {
    case 0: brush = std::make_unique<TGPSolidBrush>(); break;
    case 1: brush = std::make_unique<TGPHatchBrush>(); break;
    case 2: brush = std::make_unique<TGPTextureBrush>(); break;
    // Path gradients come back as the plain base class, which can be drawn with and deleted but
    // offers nothing particular to gradients.
    case 3: brush = std::make_unique<TGPBrush>(); break;
    case 4: brush = std::make_unique<TGPLinearGradientBrush>(); break;
    default: return nullptr;
    }
    void* handle = nullptr;
    // The handle is stored only on success. Otherwise the wrapper is still returned and the
    // failure stands in the pen's lastResult.
    if (SetStatus(GdipGetPenBrushFill(nativePen, &handle)) == Ok) brush->nativeBrush = handle;
    return brush;
}
// The pen takes its fill from the brush at the time of the call. Ownership of the wrapper stays
// with the caller.
TStatus TGPPen::SetBrush(TGPBrush* brush)
{
    return SetStatus(GdipSetPenBrushFill(nativePen, brush ? brush->nativeBrush : nullptr));
}
DashStyle TGPPen::GetDashStyle()
{
    int style = 0;
    SetStatus(GdipGetPenDashStyle(nativePen, &style));
    return DashStyle(style);
}
TStatus TGPPen::SetDashStyle(DashStyle dashStyle) { return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle)); }
Integer TGPPen::GetPenType()
{
    // Preset to -1 because 0 is the solid colour type; a failed query would otherwise pass for a
    // solid pen in GetBrush.
    int type = -1;
    SetStatus(GdipGetPenFillType(nativePen, &type));
    return type;
}
TStatus TGPPen::SetEndCap(Integer endCap) { return SetStatus(GdipSetPenEndCap(nativePen, endCap)); }

// ---- Fonts

TGPFontFamily::TGPFontFamily(const String& name, TGPFontCollection* fontCollection)
{
    // A name that is not found does not throw. lastResult then holds the reason, which MakeFont
    // checks to choose a substitute.
    lastResult = CreateFontFamilyFromName(name.c_str(), fontCollection ? fontCollection->Native() : nullptr,
                                          &nativeFamily);
}
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(nativeFamily); }
TStatus TGPFontFamily::GetFamilyName(String& name, Word language)
{
    // Room for 32 characters and the closing zero, the longest face name Windows allows.
    // Zero-filling makes the buffer a valid empty string if the call fails.
    char16_t buffer[33] = {};
    TStatus status = SetStatus(GdipGetFamilyName(nativeFamily, buffer, language));
    // name is overwritten whatever the status: on failure the caller's old text is gone and an
    // empty name takes its place.
    name = String(std::u16string(buffer));
    return status;
}

namespace {
TGPFontFamily* Generic(std::unique_ptr<TGPFontFamily>& shared, Status (*getter)(void**))
{
    // The family is fetched once and kept, so later calls return the same pointer. The status goes
    // into the wrapper with the handle; a failed fetch is kept as well and is not tried again.
    if (!shared) {
        void* handle = nullptr;
        Status status = getter(&handle);
        shared.reset(new TGPFontFamily(handle, status));
    }
    // The pointer is lent out, not given away: the shared record owns the family, so callers must
    // not delete it.
    return shared.get();
}
// Kept to the end of the run.  Made after the unit has started GDI+, so freed before it stops it.
struct TSharedFamilies {
    std::unique_ptr<TGPFontFamily> SansSerif, Serif, Monospace;
};
TSharedFamilies& Shared()
{
    // A function static and not a global, so it is built at the first request for a generic
    // family. Building it before the unit in InitializeGxGDIP would reverse the order of
    // destruction.
    static TSharedFamilies families;
    return families;
}
}  // namespace

TGPFontFamily* TGPFontFamily::GenericSansSerif() { return Generic(Shared().SansSerif, GdipGetGenericFontFamilySansSerif); }
TGPFontFamily* TGPFontFamily::GenericSerif() { return Generic(Shared().Serif, GdipGetGenericFontFamilySerif); }
TGPFontFamily* TGPFontFamily::GenericMonospace() { return Generic(Shared().Monospace, GdipGetGenericFontFamilyMonospace); }

TGPFont::TGPFont(TGPFontFamily* family, Single emSize, Integer style, Unit_ unit)
{
    // There is no substitute here: a null or failed family gives a font with a failed lastResult.
    // Falling back is left to the constructor below and to MakeFont.
    lastResult = GdipCreateFont(family ? family->Native() : nullptr, emSize, style, unit, &nativeFont);
}
// A family that cannot be found gives way to the generic sans serif.
TGPFont::TGPFont(const String& familyName, Single emSize, Integer style, Unit_ unit, TGPFontCollection* fontCollection)
{
    // Needed only while the font is created; it is released when the constructor ends.
    TGPFontFamily family(familyName, fontCollection);
    lastResult = GdipCreateFont(family.Native(), emSize, style, unit, &nativeFont);
    // Any failure of the first attempt leads here, a style the family does not have as well as an
    // unknown name. lastResult is replaced by the outcome of the second attempt, so Ok does not
    // prove that the requested family was used.
    if (lastResult != Ok)
        lastResult = GdipCreateFont(TGPFontFamily::GenericSansSerif()->Native(), emSize, style, unit, &nativeFont);
}
TGPFont::~TGPFont() { GdipDeleteFont(nativeFont); }
Integer TGPFont::GetStyle()
{
    int style = 0;
    SetStatus(GdipGetFontStyle(nativeFont, &style));
    return style;
}
Single TGPFont::GetSize()
{
    // The size is in the unit the font was made with, so a font from MakeFont reports points. A
    // failed query gives 0.
    Single size = 0;
    SetStatus(GdipGetFontSize(nativeFont, &size));
    return size;
}
TStatus TGPFont::GetFamily(TGPFontFamily*& family)
{
    void* handle = nullptr;
    TStatus status = SetStatus(GdipGetFamily(nativeFont, &handle));
    // Allocated even when the query fails, with the status inside. The caller owns the object and
    // has to delete it, as MakeFontEx does by wrapping it at once.
    family = new TGPFontFamily(handle, status);
    return status;
}

// ---- Paths and regions

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) { lastResult = GdipCreatePath(fillMode, &nativePath); }
TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* points, const std::uint8_t* types, Integer count, FillMode fillMode)
{
    lastResult = GdipCreatePath2(points, types, count, fillMode, &nativePath);
}
// types must have room for count entries. Ask GetPointCount first, since there is one type byte
// for each point of the path.
TStatus TGPGraphicsPath::GetPathTypes(std::uint8_t* types, Integer count)
{
    return SetStatus(GdipGetPathTypes(nativePath, types, count));
}
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(nativePath); }
Integer TGPGraphicsPath::GetPointCount()
{
    int count = 0;
    SetStatus(GdipGetPointCount(nativePath, &count));
    return count;
}
// The buffer belongs to the caller and count states its size. A count below GetPointCount makes
// GDI+ refuse the call, so the points do not come back cut short.
TStatus TGPGraphicsPath::GetPathPoints(TGPPointF* points, Integer count)
{
    return SetStatus(GdipGetPathPoints(nativePath, points, count));
}
TStatus TGPGraphicsPath::GetBounds(TGPRectF& bounds)
{
    // Both optional arguments are null, so the box covers the bare path. A thick pen can draw
    // outside it.
    return SetStatus(GdipGetPathWorldBounds(nativePath, &bounds, nullptr, nullptr));
}
TStatus TGPGraphicsPath::Reset() { return SetStatus(GdipResetPath(nativePath)); }
// Joins the last point of the open figure to its first with a straight line, and the next segment
// starts a new figure. Without it, a path of two lines would be stroked with its third side
// missing.
TStatus TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
// If a figure is open, GDI+ first connects its last point to (x1, y1), so successive lines that
// share end points form one continuous outline.
TStatus TGPGraphicsPath::AddLine(Single x1, Single y1, Single x2, Single y2)
{
    return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}
TStatus TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
TStatus TGPGraphicsPath::AddLines(const TGPPointF* points, Integer count)
{
    return SetStatus(GdipAddPathLine2(nativePath, points, count));
}
TStatus TGPGraphicsPath::AddRectangle(const TGPRectF& rect)
{
    return SetStatus(GdipAddPathRectangle(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
}
// Goes to the integer flat function, so whole coordinates reach GDI+ without passing through
// Single.
TStatus TGPGraphicsPath::AddRectangle(const TGPRect& rect)
{
    return SetStatus(GdipAddPathRectangleI(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
}
TStatus TGPGraphicsPath::AddEllipse(const TGPRectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
TStatus TGPGraphicsPath::AddPolygon(const TGPPoint* points, Integer count)
{
    return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
}
// A cardinal spline through all the points, with the GDI+ default tension of 0.5. The next
// overload lets the caller choose it: 0 gives straight lines, larger values rounder bends.
TStatus TGPGraphicsPath::AddCurve(const TGPPointF* points, Integer count)
{
    return SetStatus(GdipAddPathCurve(nativePath, points, count));
}
TStatus TGPGraphicsPath::AddCurve(const TGPPointF* points, Integer count, Single tension)
{
    return SetStatus(GdipAddPathCurve2(nativePath, points, count, tension));
}
// Draws part of a spline while the other points still shape its ends. With five points, offset 1
// and two segments, the curve runs from points[1] to points[3], so offset + numberOfSegments must
// be less than count.
TStatus TGPGraphicsPath::AddCurve(const TGPPointF* points, Integer count, Integer offset, Integer numberOfSegments,
                                  Single tension)
{
    return SetStatus(GdipAddPathCurve3(nativePath, points, count, offset, numberOfSegments, tension));
}
// The caller's length is passed on.
TStatus TGPGraphicsPath::AddString(const String& string_, Integer length, TGPFontFamily* family, Integer style,
                                   Single emSize, const TGPRectF& layoutRect, TGPStringFormat* format)
{
    // length counts UTF-16 units, and -1 tells GDI+ to read up to the closing zero. A null family
    // is passed on and refused there, while a null format means default layout.
    return SetStatus(GdipAddPathString(nativePath, string_.c_str(), length, family ? family->Native() : nullptr, style,
                                       emSize, &layoutRect, format ? format->Native() : nullptr));
}
TStatus TGPGraphicsPath::AddString(const String& string_, Integer length, TGPFontFamily* family, Integer style,
                                   Single emSize, const TGPPointF& origin, TGPStringFormat* format)
{
    // A layout rectangle of zero width and height sets no limits: the text starts at the origin
    // and is neither wrapped nor clipped.
    return AddString(string_, length, family, style, emSize, TGPRectF{origin.X, origin.Y, 0, 0}, format);
}
// The four numbers are the bounding box, not centre and radii: (0, 0, 10, 6) gives an ellipse
// centred on (5, 3).
TStatus TGPGraphicsPath::AddEllipse(Single x, Single y, Single width, Single height)
{
    return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
}
// Angles are in degrees, measured clockwise from the x axis. In a box (0, 0, 10, 10), start 0 and
// sweep 90 run from (10, 5) down to (5, 10).
TStatus TGPGraphicsPath::AddArc(Single x, Single y, Single width, Single height, Single startAngle, Single sweepAngle)
{
    return SetStatus(GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
}
TStatus TGPGraphicsPath::AddArc(const TGPRectF& rect, Single startAngle, Single sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
// Unlike AddArc, the outline includes the two radii to the centre and is closed as a figure of its
// own.
TStatus TGPGraphicsPath::AddPie(Single x, Single y, Single width, Single height, Single startAngle, Single sweepAngle)
{
    return SetStatus(GdipAddPathPie(nativePath, x, y, width, height, startAngle, sweepAngle));
}
TStatus TGPGraphicsPath::AddPie(const TGPRectF& rect, Single startAngle, Single sweepAngle)
{
    return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
TStatus TGPGraphicsPath::AddPolygon(const TGPPointF* points, Integer count)
{
    return SetStatus(GdipAddPathPolygon(nativePath, points, count));
}
TStatus TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4)
{
    // The first and fourth points are the ends, the second and third the controls that bend the
    // curve. The order must be kept when the pairs are spread out.
    return AddBezier(pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
}
TStatus TGPGraphicsPath::AddBezier(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                                   Single y4)
{
    return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
TStatus TGPGraphicsPath::AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4)
{
    return SetStatus(GdipAddPathBezierI(nativePath, pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y));
}

TGPRegion::TGPRegion(const TGPRectF& rect) { lastResult = GdipCreateRegionRect(&rect, &nativeRegion); }
TGPRegion::TGPRegion(TGPGraphicsPath* path)
{
    // Takes the area inside the path. A null path goes on as a null handle and leaves a failed
    // lastResult.
    lastResult = GdipCreateRegionPath(path ? path->Native() : nullptr, &nativeRegion);
}
TGPRegion::~TGPRegion() { GdipDeleteRegion(nativeRegion); }
TStatus TGPRegion::Exclude(TGPGraphicsPath* path)
{
    // Works in place: the region loses whatever the path covers. A region of 0 to 10 across less a
    // path from 4 to 6 leaves two strips, 0 to 4 and 6 to 10.
    return SetStatus(GdipCombineRegionPath(nativeRegion, path ? path->Native() : nullptr, CombineModeExclude));
}
TStatus TGPRegion::Union(TGPRegion* region)
{
    // The other region is only read; the sum replaces the contents of this one.
    return SetStatus(GdipCombineRegionRegion(nativeRegion, region ? region->nativeRegion : nullptr, CombineModeUnion));
}

// ---- Images

TGPImage::TGPImage(const String& filename, bool useEmbeddedColorManagement)
{
    // The ICM variant applies the colour profile stored in the picture file, the other ignores it.
    // A file that cannot be read leaves its error in lastResult, as constructors here do not throw
    // for it.
    lastResult = useEmbeddedColorManagement ? GdipLoadImageFromFileICM(filename.c_str(), &nativeImage)
                                            : GdipLoadImageFromFile(filename.c_str(), &nativeImage);
}
// The colour management flag is unnamed and has no effect for streams: the picture is loaded the
// same way for either value.
TGPImage::TGPImage(IStream* stream, bool) { lastResult = LoadImageFromStream(stream, &nativeImage); }
TGPImage::~TGPImage() { GdipDisposeImage(nativeImage); }

// The raw format against GDI+'s ten picture formats, which differ in the first field only.
TGPImageFormat TGPImage::GetFormat()
{
    TGuid format{};
    // The status is compared directly and does not go through SetStatus, so asking for the format
    // of an unusable image leaves lastResult untouched.
    if (!nativeImage || GdipGetImageRawFormat(nativeImage, &format) != Ok) return ifUndefined;
    // The last eight bytes shared by all the formats below. They are compared byte by byte, while
    // the first three fields are compared as numbers.
    const std::uint8_t tail[8] = {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e};
    // Checked before the switch, so that a foreign identifier which happens to share its first
    // field is not taken for one of the known formats.
    if (format.Data2 != 0x0728 || format.Data3 != 0x11d3 || std::memcmp(format.Data4, tail, 8) != 0) return ifUndefined;
    switch (format.Data1) {
    case 0xb96b3caa: return ifMemoryBMP;
    case 0xb96b3cab: return ifBMP;
    case 0xb96b3cac: return ifEMF;
    case 0xb96b3cad: return ifWMF;
    case 0xb96b3cae: return ifJPEG;
    case 0xb96b3caf: return ifPNG;
    case 0xb96b3cb0: return ifGIF;
    case 0xb96b3cb1: return ifTIFF;
    case 0xb96b3cb2: return ifEXIF;
    case 0xb96b3cb5: return ifIcon;
    default: return ifUndefined;
    }
}
Cardinal TGPImage::GetWidth()
{
    // Stays 0 if the query fails, as the height does below. Code that divides by either should
    // test it first.
    Cardinal width = 0;
    SetStatus(GdipGetImageWidth(nativeImage, &width));
    return width;
}
Cardinal TGPImage::GetHeight()
{
    Cardinal height = 0;
    SetStatus(GdipGetImageHeight(nativeImage, &height));
    return height;
}
Integer TGPImage::GetPixelFormat()
{
    int format = 0;
    SetStatus(GdipGetImagePixelFormat(nativeImage, &format));
    return format;
}
// The second byte of a GDI+ pixel format is the number of bits per pixel. For 32-bit ARGB,
// 0x26200A, the shift gives 0x2620 and the mask 0x20, that is 32. A failed query gives format 0
// and so depth 0.
Integer TGPImage::GetPixelDepth() { return (GetPixelFormat() >> 8) & 0xFF; }
// Tests the alpha flag of the pixel format, which is set in 0x26200A. It tells that the format can
// hold alpha, not that a pixel is transparent.
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & 0x40000) != 0; }
// Tests the indexed flag. The 8-bit indexed format 0x30803 has it, so its pixels are places in a
// palette and not colours.
bool TGPImage::HasPalette() { return (GetPixelFormat() & 0x10000) != 0; }
std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(Cardinal thumbWidth, Cardinal thumbHeight)
{
    void* thumb = nullptr;
    // The two nulls are the abort callback and its data, neither of which is used. As with
    // GetImage of the texture brush, a wrapper is returned even on failure, with the status
    // inside.
    TStatus status = SetStatus(GdipGetImageThumbnail(nativeImage, thumbWidth, thumbHeight, &thumb, nullptr, nullptr));
    return std::make_unique<TGPImage>(thumb, status);
}
TStatus TGPImage::RotateFlip(RotateFlipType rotateFlipType) { return SetStatus(GdipImageRotateFlip(nativeImage, rotateFlipType)); }
TStatus TGPImage::Save(const String& filename, const void* clsidEncoder, const EncoderParameters* encoderParams)
{
    // clsidEncoder points to the class identifier of the encoder, which alone decides the file
    // format; the extension of the name does not. encoderParams may be null.
    return SetStatus(GdipSaveImageToFile(nativeImage, filename.c_str(), clsidEncoder, encoderParams));
}
TStatus TGPImage::Save(IStream* stream, const void* clsidEncoder, const EncoderParameters* encoderParams)
{
    // Goes through the bridge because a stream of the layer is handed over; the file version above
    // needs no such step.
    return SetStatus(SaveImageToStream(nativeImage, stream, clsidEncoder, encoderParams));
}
TStatus TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams)
{
    // Checked here because the next line reads a field of newImage. The answer is the one GDI+
    // gives for a bad argument, and it is recorded in the same way.
    if (!newImage) return SetStatus(InvalidParameter);
    // Adds a frame to the multi-frame file or stream opened by an earlier Save on this image, so
    // Save has to come first, with encoder parameters that ask for several frames.
    return SetStatus(GdipSaveAddImage(nativeImage, newImage->nativeImage, encoderParams));
}

// ---- Image attributes

namespace {
// The flat functions take a Windows BOOL, where any value other than 0 counts as true, so -1
// switches a setting on.
constexpr int Enable = -1, Disable = 0;
}  // namespace

TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCreateImageAttributes(&nativeImageAttr); }
TGPImageAttributes::~TGPImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
std::unique_ptr<TGPImageAttributes> TGPImageAttributes::Clone()
{
    void* copy = nullptr;
    // Null on failure, with the reason in this object. This differs from GetImage and
    // GetThumbnailImage, which return a wrapper either way.
    if (SetStatus(GdipCloneImageAttributes(nativeImageAttr, &copy)) != Ok) return nullptr;
    return std::make_unique<TGPImageAttributes>(copy, Ok);
}
TStatus TGPImageAttributes::SetToIdentity(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, type_));
}
TStatus TGPImageAttributes::Reset(ColorAdjustType type_) { return SetStatus(GdipResetImageAttributes(nativeImageAttr, type_)); }
TStatus TGPImageAttributes::SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode, ColorAdjustType type_)
{
    // type_ says which kind of drawing the setting is for, such as bitmaps, brushes, pens or text.
    // Each kind keeps its own settings, so clearing must name the same type that was set.
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, Enable, &colorMatrix, nullptr, mode));
}
TStatus TGPImageAttributes::ClearColorMatrix(ColorAdjustType type_)
{
    // Disabling ignores the matrices, hence the nulls; the mode only fills the argument list.
    return SetStatus(
        GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, Disable, nullptr, nullptr, ColorMatrixFlagsDefault));
}
TStatus TGPImageAttributes::SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                                             ColorMatrixFlags mode, ColorAdjustType type_)
{
    // The second matrix is for shades of grey, and mode decides whether it is applied to them.
    // SetColorMatrix passes null in its place.
    return SetStatus(
        GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, Enable, &colorMatrix, &grayMatrix, mode));
}
// One flat call switches off the colour and the grey matrix together, so clearing both is the same
// as clearing one.
TStatus TGPImageAttributes::ClearColorMatrices(ColorAdjustType type_) { return ClearColorMatrix(type_); }
TStatus TGPImageAttributes::SetThreshold(Single threshold, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, Enable, threshold));
}
TStatus TGPImageAttributes::ClearThreshold(ColorAdjustType type_)
{
    // The threshold 0 is only a filler: with enable off the value is not used. The same holds for
    // the gamma and the colour keys in the clearing methods below.
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, Disable, 0));
}
TStatus TGPImageAttributes::SetGamma(Single gamma, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, Enable, gamma));
}
TStatus TGPImageAttributes::ClearGamma(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, Disable, 0));
}
TStatus TGPImageAttributes::SetNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, Enable));
}
TStatus TGPImageAttributes::ClearNoOp(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, Disable));
}
TStatus TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_)
{
    // Colours whose red, green and blue each lie between the two bounds become transparent. With
    // 0xFFF0F0F0 and 0xFFFFFFFF near-white pixels vanish, while 0xFFF0F0E0 stays because its blue
    // is below the lower bound.
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, Enable, colorLow, colorHigh));
}
TStatus TGPImageAttributes::ClearColorKey(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, Disable, 0, 0));
}
TStatus TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type_, Enable, channelFlags));
}
TStatus TGPImageAttributes::ClearOutputChannel(ColorAdjustType type_)
{
    // ColorChannelFlagsLast names no real channel; it fills the argument while enable is off.
    return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type_, Disable, ColorChannelFlagsLast));
}
TStatus TGPImageAttributes::SetOutputChannelColorProfile(const String& colorProfileFilename, ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, Enable,
                                                                     colorProfileFilename.c_str()));
}
TStatus TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, Disable, nullptr));
}
TStatus TGPImageAttributes::SetRemapTable(Cardinal mapSize, const ColorMap* map, ColorAdjustType type_)
{
    // map must hold mapSize entries, each pairing an old colour with its replacement. The size
    // counts entries, not bytes.
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, Enable, mapSize, map));
}
TStatus TGPImageAttributes::ClearRemapTable(ColorAdjustType type_)
{
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, Disable, 0, nullptr));
}
TStatus TGPImageAttributes::SetBrushRemapTable(Cardinal mapSize, const ColorMap* map)
{
    // Shorthand for the brush type, so it touches the same table as SetRemapTable with
    // ColorAdjustTypeBrush, and a later call of either replaces the other's.
    return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}
TStatus TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
TStatus TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp)
{
    // Governs what is drawn beyond the edges of the picture. color matters with WrapModeClamp,
    // where it fills the outside. There is no adjust type here: the setting holds for the whole
    // object.
    return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color, clamp));
}
TStatus TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType)
{
    // The palette is both input and output: its colours are replaced by the adjusted ones, so pass
    // a copy if the original is still needed.
    return SetStatus(GdipGetImageAttributesAdjustedPalette(nativeImageAttr, colorPalette, colorAdjustType));
}

// ---- The drawing surface

TGPGraphics::TGPGraphics(HDC hdc) { lastResult = CreateFromHDC(hdc, &nativeGraphics); }
TGPGraphics::TGPGraphics(TGPImage* image)
{
    // With a null image no flat call is made and lastResult is not assigned here. The destructor
    // allows for such an object by testing the handle.
    if (image) lastResult = GdipGetImageGraphicsContext(image->Native(), &nativeGraphics);
}
// Gives a wrapper in every case, never null; whether the image can be drawn on is told by the
// status of the result.
std::unique_ptr<TGPGraphics> TGPGraphics::FromImage(TGPImage* image) { return std::make_unique<TGPGraphics>(image); }
TGPGraphics::~TGPGraphics()
{
    // Released by hand so that the font goes before the graphics. Left to the compiler, members
    // would be destroyed only after this body, when the graphics has already been deleted.
    FCachedFont.reset();
    if (nativeGraphics) DeleteGraphics(nativeGraphics);
}
// Returns nothing and records nothing: a failed flush leaves lastResult as it was.
void TGPGraphics::Flush(FlushIntention intention) { GdipFlush(nativeGraphics, intention); }
TStatus TGPGraphics::Clear(ARGB color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color)); }
HDC TGPGraphics::GetHDC()
{
    // Null if GDI+ refuses. Every context obtained has to be given back through ReleaseHDC before
    // drawing with this object goes on.
    HDC hdc = nullptr;
    SetStatus(GetDC(nativeGraphics, &hdc));
    return hdc;
}
void TGPGraphics::ReleaseHDC(HDC hdc) { SetStatus(ReleaseDC(nativeGraphics, hdc)); }

// Takes the size of the font in points. The result belongs to the caller and does not enter the
// cache that MakeFontEx uses.
std::unique_ptr<TGPFont> TGPGraphics::MakeFont(TFont& font) { return MakeFont(font, static_cast<Single>(font.Size())); }

// The font's family among the installed fonts, "Arial" when it is not there.
std::unique_ptr<TGPFont> TGPGraphics::MakeFont(TFont& font, Single size)
{
    auto family = std::make_unique<TGPFontFamily>(font.Name());
    // Only these two results bring in the substitute. With any other failure the family is kept,
    // and the font made below carries a failed status.
    if (family->LastResult() == FontFamilyNotFound || family->LastResult() == FontStyleNotFound)
        family = std::make_unique<TGPFontFamily>("Arial");
    // The family is released on return; only the font is handed out. The size is in points, so
    // GDI+ scales it by the resolution of the device.
    return std::make_unique<TGPFont>(family.get(), size, StyleBits(font.Style()), UnitPoint);
}

TGPFont* TGPGraphics::MakeFontEx(TFont& font) { return MakeFontEx(font, static_cast<Single>(font.Size())); }

TGPFont* TGPGraphics::MakeFontEx(TFont& font, Single size)
{
    // The cheap tests come first; the family name needs a family object and is read only if size
    // and style agree. The colour is not compared, because a GDI+ font has none: DrawText applies
    // it through the brush.
    if (FCachedFont && FCachedFont->GetSize() == size && FCachedFont->GetStyle() == StyleBits(font.Style())) {
        TGPFontFamily* family = nullptr;
        FCachedFont->GetFamily(family);
        // GetFamily allocates an object for the caller, so it is put under ownership before
        // anything else can return.
        std::unique_ptr<TGPFontFamily> owned(family);
        String name;
        // Language 0 asks for the neutral name, which is compared with the name in the TFont.
        family->GetFamilyName(name, 0);
        if (name == font.Name()) return FCachedFont.get();
    }
    // There is a single slot, and assigning to it frees the previous font. A pointer from an
    // earlier MakeFontEx is dead after a call with another font, and TextWidth, TextHeight and
    // DrawText make such calls too. Use the pointer at once, do not store it or delete it.
    FCachedFont = MakeFont(font, size);
    return FCachedFont.get();
}

Integer TGPGraphics::TextHeight(const String& text, TFont& font)
{
    TGPRectF box;
    // The 10000 by 10000 layout is there so that ordinary text is not wrapped or cut. Line breaks
    // in the text still count, so the height covers all its lines. TextWidth measures the same
    // way.
    MeasureString(text, text.Length(), MakeFontEx(font), TGPRectF{0, 0, 10000, 10000}, box);
    return RoundToEven(box.Height);
}

Integer TGPGraphics::TextWidth(const String& text, TFont& font)
{
    TGPRectF box;
    MeasureString(text, text.Length(), MakeFontEx(font), TGPRectF{0, 0, 10000, 10000}, box);
    return RoundToEven(box.Width);
}

// Measures with a trailing blank counted as a letter and a margin b that grows with the size,
// fills the measured box (shifted one pixel right) with the background colour, draws the text.
Integer TGPGraphics::DrawText(const String& text, Integer len, TRect& rect, TFont& font, Cardinal style, TColor bkColor)
{
    // Fetched once and used for both measuring and drawing, so the box and the text agree.
    TGPFont* gpFont = MakeFontEx(font);
    // 0x400 is the value of DT_CALCRECT in the Windows DrawText call. No other bit of style is
    // read here.
    const bool calculateOnly = (style & 0x400) != 0;
    // Measuring is skipped when the text is merely drawn without a background. rect then stays as
    // the caller gave it, and the returned height is that of the caller's own rectangle.
    if (calculateOnly || bkColor != clNone) {
        String copy = text;
        double b = 2;
        // The margin is 2 up to size 8. At size 11 it is 2 + 3 / 1.5 = 4; at size 12, 4 / 1.5 =
        // 2.67 rounds to 3 and the margin is 5.
        if (font.Size() > 8) b = 2 + RoundToEven((font.Size() - 8) / 1.5);
        // GDI+ leaves trailing blanks out of a measurement, so the last one is replaced by a
        // narrow letter: "ab " is measured as "abi". The length does not change, so len still
        // fits. A single blank is left alone, and only the copy is altered; the text drawn keeps
        // its blank.
        if (copy.Length() > 1 && copy.c_str()[copy.Length() - 1] == u' ') copy = Copy(copy, 1, copy.Length() - 1) + "i";
        // The extra 1000 in width lets the text run past the caller's rectangle without wrapping;
        // the true width is set from the measurement below.
        TGPRectF layout{float(rect.Left), float(rect.Top), float(rect.Right - rect.Left + 1000),
                        float(rect.Bottom - rect.Top)};
        TGPRectF box;
        MeasureString(copy, len, gpFont, layout, box);
        // The caller's rectangle is changed. With Left 10, a measured width of 47.4 and margin 2,
        // the width 45.4 rounds to 45 and Right becomes 55.
        rect.Right = rect.Left + RoundToEven(box.Width - b);
        rect.Bottom = rect.Top + RoundToEven(box.Height);
        if (bkColor != clNone) {
            TGPSolidBrush background(OpaqueARGB(bkColor));
            // Painted before the text, which it would otherwise cover. In the example above it
            // starts at 11 and is 47.4 - 2 + 1 = 46.4 wide. The fill hangs on bkColor alone, not
            // on calculateOnly.
            FillRectangle(&background, float(rect.Left + 1), float(rect.Top), float(box.Width - b + 1), box.Height);
        }
    }
    if (!calculateOnly) {
        TGPSolidBrush ink(OpaqueARGB(font.Color()));
        // Drawn from the corner of the rectangle with no layout limits, so the text is not clipped
        // to rect.
        DrawString(text, len, gpFont, TGPPointF{float(rect.Left), float(rect.Top)}, &ink);
    }
    return rect.Bottom - rect.Top;
}

TStatus TGPGraphics::SetTextRenderingHint(TextRenderingHint newMode)
{
    return SetStatus(GdipSetTextRenderingHint(nativeGraphics, newMode));
}
TextRenderingHint TGPGraphics::GetTextRenderingHint()
{
    int hint = 0;
    SetStatus(GdipGetTextRenderingHint(nativeGraphics, &hint));
    return TextRenderingHint(hint);
}
TStatus TGPGraphics::SetSmoothingMode(Integer smoothingMode)
{
    return SetStatus(GdipSetSmoothingMode(nativeGraphics, smoothingMode));
}
Integer TGPGraphics::GetSmoothingMode()
{
    // -1 is the invalid mode of GDI+, so here, unlike in the getters that start from 0, a failure
    // shows in the returned value.
    int mode = -1;
    SetStatus(GdipGetSmoothingMode(nativeGraphics, &mode));
    return mode;
}
TStatus TGPGraphics::SetCompositingQuality(Integer compositingQuality)
{
    return SetStatus(GdipSetCompositingQuality(nativeGraphics, compositingQuality));
}
Integer TGPGraphics::GetCompositingQuality()
{
    int quality = 0;
    SetStatus(GdipGetCompositingQuality(nativeGraphics, &quality));
    return quality;
}
TStatus TGPGraphics::MultiplyTransform(TGPMatrix* matrix, MatrixOrder order)
{
    // Combines the matrix with the transform already set, while SetTransform below replaces that
    // transform. Code that changes it for a while has to undo its own change or call
    // ResetTransform.
    return SetStatus(MultiplyWorldTransform(nativeGraphics, matrix ? matrix->Native() : nullptr, order));
}
TStatus TGPGraphics::SetTransform(TGPMatrix* matrix)
{
    return SetStatus(SetWorldTransform(nativeGraphics, matrix ? matrix->Native() : nullptr));
}
TStatus TGPGraphics::TranslateTransform(Single dx, Single dy, MatrixOrder order)
{
    return SetStatus(TranslateWorldTransform(nativeGraphics, dx, dy, order));
}
TStatus TGPGraphics::RotateTransform(Single angle, MatrixOrder order)
{
    return SetStatus(RotateWorldTransform(nativeGraphics, angle, order));
}
TStatus TGPGraphics::ScaleTransform(Single sx, Single sy, MatrixOrder order)
{
    return SetStatus(ScaleWorldTransform(nativeGraphics, sx, sy, order));
}
TStatus TGPGraphics::ResetTransform() { return SetStatus(ResetWorldTransform(nativeGraphics)); }
TStatus TGPGraphics::SetClip(TGPRegion* region, CombineMode combineMode)
{
    // combineMode says how the region meets the clip already in force: replace, intersect, exclude
    // and so on. The clip stays until it is changed again or ResetClip removes it.
    return SetStatus(GdipSetClipRegion(nativeGraphics, region ? region->Native() : nullptr, combineMode));
}
TStatus TGPGraphics::SetClip(TGPGraphicsPath* path, CombineMode combineMode)
{
    return SetStatus(GdipSetClipPath(nativeGraphics, path ? path->Native() : nullptr, combineMode));
}
TStatus TGPGraphics::ExcludeClip(const TGPRectF& rect)
{
    // Takes the rectangle out of the current clip, so later drawing leaves that area untouched.
    // Successive calls add up.
    return SetStatus(GdipSetClipRect(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, CombineModeExclude));
}
TStatus TGPGraphics::ExcludeClip(TGPRegion* region) { return SetClip(region, CombineModeExclude); }
TStatus TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }
TStatus TGPGraphics::DrawLine(TGPPen* pen, Single x1, Single y1, Single x2, Single y2)
{
    return SetStatus(GdipDrawLine(nativeGraphics, NativeOf(pen), x1, y1, x2, y2));
}
TStatus TGPGraphics::DrawRectangle(TGPPen* pen, const TGPRectF& rect)
{
    return SetStatus(GdipDrawRectangle(nativeGraphics, NativeOf(pen), rect.X, rect.Y, rect.Width, rect.Height));
}
TStatus TGPGraphics::DrawRectangle(TGPPen* pen, Single x, Single y, Single width, Single height)
{
    // The rectangle version makes the flat call here, the reverse of DrawEllipse, where the
    // rectangle version forwards to the numbers. Keep one of the two calling GDI+, or they would
    // call each other without end.
    return DrawRectangle(pen, TGPRectF{x, y, width, height});
}
TStatus TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRectF& rect)
{
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::DrawBeziers(TGPPen* pen, const TGPPointF* points, Integer count)
{
    // Curves share their end points: the first takes four points and each further one three more,
    // so count must be 4, 7, 10 and so on.
    return SetStatus(GdipDrawBeziers(nativeGraphics, NativeOf(pen), points, count));
}
TStatus TGPGraphics::DrawEllipse(TGPPen* pen, Single x, Single y, Single width, Single height)
{
    return SetStatus(GdipDrawEllipse(nativeGraphics, NativeOf(pen), x, y, width, height));
}
TStatus TGPGraphics::DrawEllipse(TGPPen* pen, Integer x, Integer y, Integer width, Integer height)
{
    return SetStatus(GdipDrawEllipseI(nativeGraphics, NativeOf(pen), x, y, width, height));
}
TStatus TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRect& rect)
{
    // The Integer fields select the integer overload, and so GdipDrawEllipseI. Changing the field
    // type would silently move the call to the Single version.
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::DrawArc(TGPPen* pen, const TGPRectF& rect, Single startAngle, Single sweepAngle)
{
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
TStatus TGPGraphics::DrawBezier(TGPPen* pen, Single x1, Single y1, Single x2, Single y2, Single x3, Single y3,
                                Single x4, Single y4)
{
    // Packs the eight numbers into points; the overload below makes the flat call.
    return DrawBezier(pen, TGPPointF{x1, y1}, TGPPointF{x2, y2}, TGPPointF{x3, y3}, TGPPointF{x4, y4});
}
TStatus TGPGraphics::DrawArc(TGPPen* pen, Single x, Single y, Single width, Single height, Single startAngle,
                             Single sweepAngle)
{
    return SetStatus(GdipDrawArc(nativeGraphics, NativeOf(pen), x, y, width, height, startAngle, sweepAngle));
}
TStatus TGPGraphics::DrawBezier(TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                const TGPPointF& pt4)
{
    return SetStatus(
        GdipDrawBezier(nativeGraphics, NativeOf(pen), pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y));
}
TStatus TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path)
{
    return SetStatus(GdipDrawPath(nativeGraphics, NativeOf(pen), path ? path->Native() : nullptr));
}
TStatus TGPGraphics::FillRectangle(TGPBrush* brush, const TGPRectF& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::FillRectangle(TGPBrush* brush, Single x, Single y, Single width, Single height)
{
    return SetStatus(GdipFillRectangle(nativeGraphics, NativeOf(brush), x, y, width, height));
}
TStatus TGPGraphics::FillEllipse(TGPBrush* brush, Single x, Single y, Single width, Single height)
{
    return SetStatus(GdipFillEllipse(nativeGraphics, NativeOf(brush), x, y, width, height));
}
TStatus TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRectF& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::FillEllipse(TGPBrush* brush, Integer x, Integer y, Integer width, Integer height)
{
    return SetStatus(GdipFillEllipseI(nativeGraphics, NativeOf(brush), x, y, width, height));
}
TStatus TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRect& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count, FillMode fillMode)
{
    // fillMode matters where the outline crosses itself: in a five-pointed star, alternate leaves
    // the middle empty and winding fills it.
    return SetStatus(GdipFillPolygonI(nativeGraphics, NativeOf(brush), points, count, fillMode));
}
TStatus TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count, FillMode fillMode)
{
    return SetStatus(GdipFillPolygon(nativeGraphics, NativeOf(brush), points, count, fillMode));
}
TStatus TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path)
{
    return SetStatus(GdipFillPath(nativeGraphics, NativeOf(brush), path ? path->Native() : nullptr));
}
TStatus TGPGraphics::DrawImage(TGPImage* image, Single x, Single y)
{
    // With a position only, GDI+ draws the picture in its physical size, from its own resolution
    // and that of the surface. A picture of 96 dpi on a 192 dpi surface covers twice its pixel
    // count each way. Use DrawImageRect for a fixed size.
    return SetStatus(GdipDrawImage(nativeGraphics, image ? image->Native() : nullptr, x, y));
}
TStatus TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& rect)
{
    return DrawImageRect(image, rect.X, rect.Y, rect.Width, rect.Height);
}
TStatus TGPGraphics::DrawImage(TGPImage* image, const TGPPointF& point) { return DrawImage(image, point.X, point.Y); }
TStatus TGPGraphics::DrawImage(TGPImage* image, Integer x, Integer y)
{
    return SetStatus(GdipDrawImageI(nativeGraphics, image ? image->Native() : nullptr, x, y));
}
TStatus TGPGraphics::DrawImageRect(TGPImage* image, Integer x, Integer y, Integer width, Integer height)
{
    return SetStatus(GdipDrawImageRectI(nativeGraphics, image ? image->Native() : nullptr, x, y, width, height));
}
TStatus TGPGraphics::DrawImageRect(TGPImage* image, Single x, Single y, Single width, Single height)
{
    // Stretches or shrinks the whole picture to fill the rectangle; the proportions are not kept.
    return SetStatus(GdipDrawImageRect(nativeGraphics, image ? image->Native() : nullptr, x, y, width, height));
}

TStatus TGPGraphics::MeasureString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                                   TGPStringFormat* stringFormat, TGPRectF& boundingBox)
{
    // Only the position is given; zero width and height mean that no limit applies to the measured
    // text.
    TGPRectF layout{origin.X, origin.Y, 0, 0};
    return SetStatus(GdipMeasureString(nativeGraphics, string_.c_str(), length, NativeOf(font), &layout,
                                       NativeOf(stringFormat), &boundingBox, nullptr, nullptr));
}
TStatus TGPGraphics::MeasureString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                                   TGPStringFormat* stringFormat, TGPRectF& boundingBox)
{
    // Here the rectangle does limit the text: GDI+ wraps at its width, and the box covers what
    // fits. A null format means default layout.
    return SetStatus(GdipMeasureString(nativeGraphics, string_.c_str(), length, NativeOf(font), &layoutRect,
                                       NativeOf(stringFormat), &boundingBox, nullptr, nullptr));
}
TStatus TGPGraphics::MeasureString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                                   TGPRectF& boundingBox)
{
    return SetStatus(GdipMeasureString(nativeGraphics, string_.c_str(), length, NativeOf(font), &layoutRect, nullptr,
                                       &boundingBox, nullptr, nullptr));
}

TStatus TGPGraphics::DrawString(const String& string_, Integer, TGPFont* font, const TGPRectF& layoutRect,
                                TGPStringFormat* stringFormat, TGPBrush* brush)
{
    // The length argument is unnamed and has no effect: the string is drawn in full, by its own
    // length. The copy is built from pointer and length, so it holds exactly that many characters
    // with a closing zero after them.
    std::u16string copy(string_.c_str(), static_cast<size_t>(string_.Length()));
    return SetStatus(GdipDrawString(nativeGraphics, copy.c_str(), string_.Length(), NativeOf(font), &layoutRect,
                                    NativeOf(stringFormat), NativeOf(brush)));
}
TStatus TGPGraphics::DrawString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                                TGPBrush* brush)
{
    // The versions with an origin turn it into a rectangle without size, so nothing is wrapped,
    // and end in the overload above, the one place where text is drawn.
    return DrawString(string_, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, nullptr, brush);
}
TStatus TGPGraphics::DrawString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                                TGPStringFormat* stringFormat, TGPBrush* brush)
{
    return DrawString(string_, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, brush);
}
TStatus TGPGraphics::DrawString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                                TGPBrush* brush)
{
    return DrawString(string_, length, font, layoutRect, nullptr, brush);
}

}  // namespace GxGDIP
