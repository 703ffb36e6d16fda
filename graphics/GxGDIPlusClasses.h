/*
 * Declares the drawing side of the program as classes around GDI+ handles, with TGPGraphics at the
 * centre. Matrices, paths, regions, pens, brushes, fonts, formats and images are built first and
 * then passed by pointer to a TGPGraphics, whose Draw and Fill methods put them on a device
 * context, window or image. State such as transform, clip and quality settings lives in the
 * graphics object, so the order of those calls shapes what is drawn. Pens and brushes reach into
 * each other's handles through friend access. Wrappers have to be made after StartGdiplus and
 * destroyed before StopGdiplus, because their handles belong to the running GDI+ session.
 */
#pragma once
// GDI+ objects bound at run time: each wrapper owns one native GDI+ object and keeps the status of
// its latest failed call instead of raising.  Matrices, paths, regions, pens and brushes; fonts,
// string formats and images; the drawing surface; and the start and stop of GDI+ for the process.
//
// Conventions: a constructor stores its creation status as it is; every other call returns its
// status and keeps it only when it is not Ok (SetStatus), so the status field holds the latest
// failure until GetLastStatus reads (and resets) it.  Value getters start from a default that a
// failed call leaves.  Objects handed out (Clone, GetBrush, GetImage) belong to the caller.
#include <memory>
#include <vector>

#include "graphics/GxGDIPlusApi.h"
#include "platform/gdiplus/GdiplusBridge.h"

using TMatrixArray = Single[6];   // m11, m12, m21, m22, dx, dy
struct BITMAPINFO;   // only passed through to GDI+

// These names are needed early because paths, regions and brushes take pointers to classes defined
// further down. A pointer or a return type in a declaration works with an incomplete class, so the
// order of the definitions below can stay as it is.
class TGPGraphics;
class TGPImage;
class TGPImageAttributes;
class TGPFontCollection;

// An affine transform applied to row vectors: x' = x*m11 + y*m21 + dx and y' = x*m12 + y*m22 + dy.
// With the elements (2, 0, 0, 3, 10, 20) the point (1, 1) becomes (2 + 10, 3 + 20) = (12, 23). The
// same class describes transforms of surfaces, brushes, pens, paths and regions.
class TGPMatrix : public TGdiplusBase {
public:
    TGPMatrix();
    TGPMatrix(Single m11, Single m12, Single m21, Single m22, Single dx, Single dy);
    // GDI+ maps the rectangle onto a parallelogram given by three corners: upper left, upper right
    // and lower left. The reference therefore has to name the first of three consecutive points;
    // the fourth corner follows from the others.
    TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg);
    TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg);
    // Expects a GDI+ matrix handle, not a wrapper. An object pointer converts to void* without a
    // cast, so the compiler does not catch a TGPMatrix* passed here by mistake; explicit at least
    // stops silent conversions in argument lists.
    explicit TGPMatrix(void* ANativeMatrix);
    ~TGPMatrix() override;

    std::unique_ptr<TGPMatrix> Clone();
    // The parameter is a reference to an array of exactly six elements, so a buffer of another
    // length is refused at compile time. They arrive in the order m11, m12, m21, m22, dx, dy.
    Status GetElements(TMatrixArray& m);
    Status SetElements(Single m11, Single m12, Single m21, Single m22, Single dx, Single dy);
    Single OffsetX();
    Single OffsetY();
    Status Reset();
    // The order decides which transform a point meets first. Prepend applies the new one before
    // the existing matrix, append after it. On a matrix that scales by 2, Translate(10, 0) with
    // prepend takes x = 1 to (1 + 10) * 2 = 22, and with append to 1 * 2 + 10 = 12. Translate,
    // Scale, Rotate and Shear follow the same rule.
    Status Multiply(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(Single offX, Single offY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(Single scaleX, Single scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(Single angle, MatrixOrder order = MatrixOrderPrepend);
    // The angle is in degrees. The centre is the point that stays put: the effect is that of
    // moving it to the origin, rotating and moving it back, whereas plain Rotate turns about (0,
    // 0).
    Status RotateAt(Single angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(Single shearX, Single shearY, MatrixOrder order = MatrixOrderPrepend);
    // Works in place and fails for a matrix whose determinant m11*m22 - m12*m21 is zero, such as
    // one scaled by (0, 1), because such a matrix flattens the plane and cannot be undone.
    // IsInvertible answers this beforehand without recording a failure for a singular matrix.
    Status Invert();
    // Overwrites the caller's points with the results, so keep a copy if the originals are still
    // needed. pts must hold at least count elements; the default of 1 suits the address of a
    // single point.
    Status TransformPoints(PGPPointF pts, Integer count = 1);
    Status TransformPoints(PGPPoint pts, Integer count = 1);
    // Treats the values as directions, so dx and dy are left out. With a matrix that only moves by
    // (5, 5), the vector (2, 3) stays (2, 3), while TransformPoints turns it into (7, 8).
    Status TransformVectors(PGPPointF pts, Integer count = 1);
    Status TransformVectors(PGPPoint pts, Integer count = 1);
    // A bool has no room for an error, so a failed call looks like an ordinary answer. Where the
    // difference matters, GetLastStatus tells them apart; the same holds for the other bool and
    // value getters here.
    bool IsInvertible();
    bool IsIdentity();
    bool IsEqual(TGPMatrix* matrix);
    Status GetLastStatus();
    // Lends the handle without giving it up. The wrapper still frees it, so a caller must not
    // delete it or keep it beyond the wrapper's life.
    void* Native() const { return nativeMatrix; }

protected:
    // A later success does not erase an earlier failure. If Scale fails and the Rotate after it
    // succeeds, Rotate returns Ok but GetLastStatus still reports the failed Scale, which lets a
    // caller run a group of calls and check once at the end.
    Status SetStatus(Status status);
    void* nativeMatrix = nullptr;
    Status lastResult = Ok;
};

// A path is a list of points with one type byte per point, grouped into figures. The Add methods
// append to the current figure, and an open shape such as a line, arc or curve is joined to the
// previous one by a straight line unless StartFigure or CloseFigure comes between. The fill mode
// decides which enclosed areas count as inside when figures overlap.
class TGPGraphicsPath : public TGdiplusBase {
public:
    explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
    // points and types run in parallel: types[i] says whether points[i] starts a figure, ends a
    // line or belongs to a Bézier, and may carry the flag that closes the figure. Both arrays need
    // count elements.
    TGPGraphicsPath(const TGPPointF* points, const std::uint8_t* types, Integer count,
                    FillMode fillMode = FillModeAlternate);
    TGPGraphicsPath(const TGPPoint* points, const std::uint8_t* types, Integer count,
                    FillMode fillMode = FillModeAlternate);
    explicit TGPGraphicsPath(TGPGraphicsPath* path);
    ~TGPGraphicsPath() override;

    std::unique_ptr<TGPGraphicsPath> Clone();
    Status Reset();
    FillMode GetFillMode();
    Status SetFillMode(FillMode fillmode);
    Status GetPathData(TPathData& pathData);
    // Begins a new figure and leaves the current one open. CloseFigure instead draws the line back
    // to the figure's first point before starting afresh, which matters when the path is stroked:
    // an open figure gets end caps, a closed one a join.
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status SetMarker();
    Status ClearMarkers();
    Status Reverse();
    Status GetLastPoint(TGPPointF& lastPoint);
    Status AddLine(Single x1, Single y1, Single x2, Single y2);
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    // Next to the Single form this needs arguments of one kind. Mixed ones, such as AddLine(0, 0,
    // 10.5f, 4), are ambiguous to the compiler because each overload fits some arguments better,
    // so convert them all to the same type first. The other Integer and Single pairs behave alike.
    Status AddLine(Integer x1, Integer y1, Integer x2, Integer y2);
    Status AddLines(const TGPPointF* points, Integer count);
    Status AddLines(const TGPPoint* points, Integer count);
    // The arc is part of the ellipse that fills the box. Angles are in degrees, clockwise from the
    // positive x axis. AddArc(0, 0, 100, 100, 0, 90) runs from (100, 50) at the right to (50, 100)
    // at the bottom.
    Status AddArc(Single x, Single y, Single width, Single height, Single startAngle, Single sweepAngle);
    Status AddArc(const TGPRectF& rect, Single startAngle, Single sweepAngle);
    Status AddArc(const TGPRect& rect, Single startAngle, Single sweepAngle);
    Status AddBezier(Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4, Single y4);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    // Curves share their end points, so count has to be one more than a multiple of three: four
    // points for one curve, seven for two. Points 0, 3 and 6 lie on the curve, those between are
    // control points.
    Status AddBeziers(const TGPPointF* points, Integer count);
    Status AddCurve(const TGPPointF* points, Integer count);
    Status AddCurve(const TGPPointF* points, Integer count, Single tension);
    // Draws part of the spline, from points[offset] to points[offset + numberOfSegments], while
    // the neighbouring points still shape its tangents. With five points, offset 1 and two
    // segments, the curve runs from points[1] to points[3]. The sum must stay below count.
    Status AddCurve(const TGPPointF* points, Integer count, Integer offset, Integer numberOfSegments, Single tension);
    Status AddClosedCurve(const TGPPointF* points, Integer count);
    Status AddClosedCurve(const TGPPointF* points, Integer count, Single tension);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    Status AddRectangles(const TGPRectF* rects, Integer count);
    Status AddEllipse(Single x, Single y, Single width, Single height);
    Status AddEllipse(const TGPRectF& rect);
    Status AddEllipse(const TGPRect& rect);
    Status AddPie(Single x, Single y, Single width, Single height, Single startAngle, Single sweepAngle);
    Status AddPolygon(const TGPPointF* points, Integer count);
    Status AddPolygon(const TGPPoint* points, Integer count);
    // connect asks for a line from the last open figure of this path to the first figure of the
    // added one. A closed figure on either side cannot be joined, so the added figure then starts
    // on its own.
    Status AddPath(TGPGraphicsPath* addingPath, bool connect);
    // An origin becomes the layout rectangle (origin.X, origin.Y, 0, 0).
    Status AddString(const String& string_, Integer length, class TGPFontFamily* family, Integer style, Single emSize,
                     const TGPPointF& origin, class TGPStringFormat* format);
    // Text becomes outlines, so emSize is in the path's own units rather than points and no device
    // resolution enters. The word class in the parameters declares TGPFontFamily and
    // TGPStringFormat, which are defined further down; without it these lines would need forward
    // declarations.
    Status AddString(const String& string_, Integer length, class TGPFontFamily* family, Integer style, Single emSize,
                     const TGPRectF& layoutRect, class TGPStringFormat* format);
    // count is 3 for a parallelogram, with the fourth corner worked out, or 4 for a free
    // quadrilateral. The corners receive those of srcRect in the order upper left, upper right,
    // lower left, lower right. Curves are turned into line segments on the way, so the path loses
    // its Béziers.
    Status Warp(const TGPPointF* destPoints, Integer count, const TGPRectF& srcRect, TGPMatrix* matrix = nullptr,
                WarpMode warpMode = WarpModePerspective, Single flatness = 0.25f);
    Status Transform(TGPMatrix* matrix);
    // The box is that of the transformed path when a matrix is given, and grows to make room for
    // the stroke when a pen is given. It can be larger than the visible shape because control
    // points may be taken into account.
    Status GetBounds(TGPRectF& bounds, TGPMatrix* matrix = nullptr, class TGPPen* pen = nullptr);
    Status GetBounds(TGPRect& bounds, TGPMatrix* matrix = nullptr, class TGPPen* pen = nullptr);
    // Replaces the curves by line segments in place. flatness is the greatest distance allowed
    // between a curve and its segments, so a smaller value gives a closer fit and more points.
    // GetPointCount must be asked again afterwards.
    Status Flatten(TGPMatrix* matrix = nullptr, Single flatness = 0.25f);
    // Replaces the path by the outline of the stroke the pen would draw, so filling the result
    // looks like stroking the original. The original centre line is gone afterwards; work on a
    // Clone to keep it.
    Status Widen(class TGPPen* pen, TGPMatrix* matrix = nullptr, Single flatness = 0.25f);
    Status Outline(TGPMatrix* matrix = nullptr, Single flatness = 0.25f);
    // Gives the length of the buffers for GetPathTypes and GetPathPoints. Ask again after a change
    // to the path, since the Add methods, Flatten, Widen and Outline can alter the number.
    Integer GetPointCount();
    Status GetPathTypes(std::uint8_t* types, Integer count);
    Status GetPathPoints(PGPPointF points, Integer count);
    Status GetPathPoints(PGPPoint points, Integer count);
    bool IsVisible(Single x, Single y, TGPGraphics* g = nullptr);
    bool IsVisible(const TGPPointF& point, TGPGraphics* g = nullptr);
    bool IsVisible(Integer x, Integer y, TGPGraphics* g = nullptr);
    // Tests the stroke rather than the inside. For a line from (0, 0) to (10, 0) and a pen of
    // width 4, the stroke reaches 2 to either side, so (5, 1) is a hit and (5, 3) is not.
    bool IsOutlineVisible(Single x, Single y, class TGPPen* pen, TGPGraphics* g = nullptr);
    bool IsOutlineVisible(Integer x, Integer y, class TGPPen* pen, TGPGraphics* g = nullptr);
    // Integer geometry and the record forms.
    Status AddLine(const TGPPoint& pt1, const TGPPoint& pt2);
    Status AddArc(Integer x, Integer y, Integer width, Integer height, Single startAngle, Single sweepAngle);
    Status AddBezier(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4, Integer y4);
    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    Status AddBeziers(const TGPPoint* points, Integer count);
    Status AddCurve(const TGPPoint* points, Integer count);
    Status AddCurve(const TGPPoint* points, Integer count, Single tension);
    Status AddCurve(const TGPPoint* points, Integer count, Integer offset, Integer numberOfSegments, Single tension);
    Status AddClosedCurve(const TGPPoint* points, Integer count);
    Status AddClosedCurve(const TGPPoint* points, Integer count, Single tension);
    Status AddRectangles(const TGPRect* rects, Integer count);
    Status AddEllipse(Integer x, Integer y, Integer width, Integer height);
    Status AddPie(const TGPRectF& rect, Single startAngle, Single sweepAngle);
    Status AddPie(Integer x, Integer y, Integer width, Integer height, Single startAngle, Single sweepAngle);
    Status AddPie(const TGPRect& rect, Single startAngle, Single sweepAngle);
    Status AddString(const String& string_, Integer length, class TGPFontFamily* family, Integer style, Single emSize,
                     const TGPPoint& origin, class TGPStringFormat* format);
    Status AddString(const String& string_, Integer length, class TGPFontFamily* family, Integer style, Single emSize,
                     const TGPRect& layoutRect, class TGPStringFormat* format);
    bool IsVisible(const TGPPoint& point, TGPGraphics* g = nullptr);
    bool IsOutlineVisible(const TGPPointF& point, class TGPPen* pen, TGPGraphics* g = nullptr);
    bool IsOutlineVisible(const TGPPoint& point, class TGPPen* pen, TGPGraphics* g = nullptr);
    Status GetLastStatus();
    void* Native() const { return nativePath; }

protected:
    // Wraps a finished handle together with the status of the call that made it. It is protected,
    // so std::make_unique cannot reach it and code inside the class has to use new. The parameter
    // hides the field of the same name, which a constructor body can reach through
    // this->nativePath.
    TGPGraphicsPath(void* nativePath, Status status);
    Status SetStatus(Status status);
    void* nativePath = nullptr;
    Status lastResult = Ok;
};

// Not used by the program; kept for the wrapper's completeness.
class TGPRegion : public TGdiplusBase {
public:
    // Starts as the infinite region, not an empty one. Union with it therefore stays infinite; to
    // gather shapes one by one, call MakeEmpty first.
    TGPRegion();
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPRect& rect);
    explicit TGPRegion(TGPGraphicsPath* path);
    // Rebuilds a region from the bytes that GetData wrote. The layout is GDI+'s own, so the buffer
    // has to be passed back whole and unchanged with its size in bytes.
    TGPRegion(const std::uint8_t* regionData, Integer size);
    explicit TGPRegion(void* ANativeRegion);
    // The region of one of our device-context region handles (a copy; the handle stays the caller's).
    TGPRegion(HRGN hRgn, Integer Dummy1, Integer Dummy2);
    // Spares the caller the two dummy integers, whose job in the constructor is to keep the
    // device-context handle apart from the void* of a native GDI+ region.
    static std::unique_ptr<TGPRegion> FromHRGN(HRGN hRgn);
    ~TGPRegion() override;

    std::unique_ptr<TGPRegion> Clone();
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const TGPRectF& rect);
    Status Union(const TGPRectF& rect);
    Status Xor_(const TGPRectF& rect);
    // Removes the argument from this region, while Complement keeps the part of the argument that
    // lies outside this region. For a region spanning x from 0 to 10 and a rectangle from 5 to 15,
    // Exclude leaves 0 to 5 and Complement leaves 10 to 15.
    Status Exclude(const TGPRectF& rect);
    Status Complement(const TGPRectF& rect);
    Status Intersect(TGPRegion* region);
    Status Union(TGPRegion* region);
    Status Xor_(TGPRegion* region);
    Status Exclude(TGPRegion* region);
    Status Complement(TGPRegion* region);
    Status Intersect(TGPGraphicsPath* path);
    Status Union(TGPGraphicsPath* path);
    Status Xor_(TGPGraphicsPath* path);
    Status Exclude(TGPGraphicsPath* path);
    Status Complement(TGPGraphicsPath* path);
    // Comes first of a pair: the result sizes the buffer for GetData. Changing the region in
    // between can change the size.
    Cardinal GetDataSize();
    Status GetData(std::uint8_t* buffer, Cardinal bufferSize, Cardinal* sizeFilled = nullptr);
    Status Translate(Single dx, Single dy);
    Status Translate(Integer dx, Integer dy);
    Status Transform(TGPMatrix* matrix);
    // The surface is required here and in IsEmpty, IsInfinite and IsEqual, since GDI+ resolves a
    // region against a surface's transform and units. The IsVisible tests can do without one.
    Status GetBounds(TGPRectF& rect, TGPGraphics* g);
    bool IsEmpty(TGPGraphics* g);
    bool IsInfinite(TGPGraphics* g);
    bool IsEqual(TGPRegion* region, TGPGraphics* g);
    bool IsVisible(Single x, Single y, TGPGraphics* g = nullptr);
    bool IsVisible(const TGPRectF& rect, TGPGraphics* g = nullptr);
    // The region broken into rectangles after the matrix is applied. Size the buffer for
    // GetRegionScans with this count and pass the same matrix to both calls, because a rotation
    // can turn one rectangle into many thin ones.
    Integer GetRegionScansCount(TGPMatrix* matrix);
    Status GetRegionScans(TGPMatrix* matrix, TGPRectF* rects, Integer& count);
    // Integer geometry and the record forms.
    Status Intersect(const TGPRect& rect);
    Status Union(const TGPRect& rect);
    Status Xor_(const TGPRect& rect);
    Status Exclude(const TGPRect& rect);
    Status Complement(const TGPRect& rect);
    Status GetBounds(TGPRect& rect, TGPGraphics* g);
    // A new device-context region handle of the caller's; nil for an infinite region.
    HRGN GetHRGN(TGPGraphics* g);
    bool IsVisible(const TGPPointF& point, TGPGraphics* g = nullptr);
    bool IsVisible(Integer x, Integer y, TGPGraphics* g = nullptr);
    bool IsVisible(const TGPPoint& point, TGPGraphics* g = nullptr);
    bool IsVisible(Single x, Single y, Single width, Single height, TGPGraphics* g = nullptr);
    bool IsVisible(Integer x, Integer y, Integer width, Integer height, TGPGraphics* g = nullptr);
    bool IsVisible(const TGPRect& rect, TGPGraphics* g = nullptr);
    Status GetRegionScans(TGPMatrix* matrix, TGPRect* rects, Integer& count);
    Status GetLastStatus();
    void* Native() const { return nativeRegion; }

protected:
    Status SetStatus(Status status);
    // Each of these overloads takes the set operation as a mode, in the same five operand
    // directions as the public methods. The region on which the call is made is the left operand
    // and also receives the result.
    Status Combine(const TGPRectF& rect, CombineMode mode);
    Status Combine(TGPRegion* region, CombineMode mode);
    Status Combine(TGPGraphicsPath* path, CombineMode mode);
    Status Combine(const TGPRect& rect, CombineMode mode);
    void* nativeRegion = nullptr;
    Status lastResult = Ok;
};

// Base of the brush kinds and the type that pens and Fill methods accept. The handle and the
// status live here, and the subclasses add constructors and typed calls on the same nativeBrush.
class TGPBrush : public TGdiplusBase {
public:
    TGPBrush();   // an empty brush that answers NotImplemented
    TGPBrush(void* ANativeBrush, Status status);
    ~TGPBrush() override;

    // A plain brush around a copy of the native brush, whatever the subclass, with this
    // brush's status field.
    virtual std::unique_ptr<TGPBrush> Clone();
    // Asks the native object what it is. A brush from Clone is a plain TGPBrush even when it came
    // from a gradient, so a dynamic_cast cannot recognise its kind and this call can.
    BrushType GetType();
    Status GetLastStatus();
    void* Native() const { return nativeBrush; }

protected:
    // Gives TGPPen access to the handle, the status and SetStatus of a brush, which the public
    // interface only lets it read.
    friend class TGPPen;
    Status SetStatus(Status status);
    void* nativeBrush = nullptr;
    Status lastResult = Ok;
};

class TGPSolidBrush : public TGPBrush {
public:
    // The colour is packed as alpha, red, green, blue from the highest byte down: 0x80FF0000 is
    // red at about half opacity, since 0x80 is 128 of 255. An alpha byte of zero paints nothing
    // visible under normal blending.
    explicit TGPSolidBrush(ARGB color);
    TGPSolidBrush();
    Status GetColor(ARGB& color);
    Status SetColor(ARGB color);
};

class TGPHatchBrush : public TGPBrush {
public:
    // foreColor draws the pattern lines and backColor the space between, opaque black when left
    // out. There are no setters for the style or colours, so another pattern needs another brush.
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
    TGPHatchBrush();
    HatchStyle GetHatchStyle();
    Status GetForegroundColor(ARGB& color);
    Status GetBackgroundColor(ARGB& color);
};

class TGPTextureBrush : public TGPBrush {
public:
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode = WrapModeTile);
    // In spite of its name, dstRect selects the part of the image that is repeated as the tile, in
    // the image's coordinates. Where the tile falls on the surface is governed by the brush's
    // transform.
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Single dstX, Single dstY, Single dstWidth, Single dstHeight);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Integer dstX, Integer dstY, Integer dstWidth,
                    Integer dstHeight);
    TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect, TGPImageAttributes* imageAttributes = nullptr);
    TGPTextureBrush(TGPImage* image, const TGPRect& dstRect, TGPImageAttributes* imageAttributes = nullptr);
    TGPTextureBrush();
    Status SetTransform(TGPMatrix* matrix);
    // Writes into a matrix the caller has already made and still owns; the matrix is a copy, so
    // changing it has no effect on the brush until SetTransform is called.
    Status GetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(Single dx, Single dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(Single sx, Single sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(Single angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode();
    // Only the declaration appears before TGPImage is complete. Destroying the returned pointer
    // needs the full class, which this header supplies further down.
    std::unique_ptr<TGPImage> GetImage();
};

class TGPLinearGradientBrush : public TGPBrush {
public:
    // The colour changes along the line between the points and is constant across it. From (0, 0)
    // to (100, 0), a point at x = 25 gets three quarters of color1 and one quarter of color2. The
    // points must differ, since a line of no length has no direction.
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    // The angle is in degrees, clockwise from the x axis. With isAngleScalable it is adjusted to
    // the rectangle's proportions, so that the direction follows the shape of a box that is not
    // square.
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, Single angle,
                           bool isAngleScalable = false);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, Single angle, bool isAngleScalable = false);
    TGPLinearGradientBrush();   // empty, for a pen's brush
    Status SetLinearColors(ARGB color1, ARGB color2);
    Status GetLinearColors(ARGB& color1, ARGB& color2);
    Status GetRectangle(TGPRectF& rect);
    Status GetRectangle(TGPRect& rect);
    Status SetGammaCorrection(bool useGammaCorrection);
    bool GetGammaCorrection();
    Integer GetBlendCount();
    // Shapes the change between the two colours: factor 0 is the first colour, 1 the second.
    // Positions run along the gradient and must start at 0 and end at 1. Factors {0, 1, 0} at {0,
    // 0.5, 1} give the second colour in the middle and the first at both ends.
    Status SetBlend(const Single* blendFactors, const Single* blendPositions, Integer count);
    Status GetBlend(Single* blendFactors, Single* blendPositions, Integer count);
    Integer GetInterpolationColorCount();
    // Replaces the two end colours by a list with positions, again from 0 to 1, with one position
    // per colour. GetInterpolationColorCount gives the length both buffers need for reading the
    // list back.
    Status SetInterpolationColors(const ARGB* presetColors, const Single* blendPositions, Integer count);
    Status GetInterpolationColors(ARGB* presetColors, Single* blendPositions, Integer count);
    // focus is the position from 0 to 1 at which the second colour peaks, and scale how far the
    // mix goes there. With focus 0.5 and scale 1 it is reached fully at the middle and falls off
    // to both ends along a bell curve; SetBlendTriangularShape falls off in straight lines.
    Status SetBlendBellShape(Single focus, Single scale = 1.0f);
    Status SetBlendTriangularShape(Single focus, Single scale = 1.0f);
    Status SetTransform(TGPMatrix* matrix);
    Status GetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(Single dx, Single dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(Single sx, Single sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(Single angle, MatrixOrder order = MatrixOrderPrepend);
    // A linear gradient has to repeat or mirror beyond its rectangle, so GDI+ refuses
    // WrapModeClamp here, although the path gradient below uses it as its default.
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode();
};

// Colours an area from a centre point out to its outline, with one colour at the centre and one or
// more along the edge. The outline comes from the points or the path given at creation.
class TGPPathGradientBrush : public TGPBrush {
public:
    // The default mode is clamp, so nothing is painted outside the outline unless another mode is
    // chosen, whereas a texture brush tiles by default.
    TGPPathGradientBrush(const TGPPointF* points, Integer count, WrapMode wrapMode = WrapModeClamp);
    TGPPathGradientBrush(const TGPPoint* points, Integer count, WrapMode wrapMode = WrapModeClamp);
    explicit TGPPathGradientBrush(TGPGraphicsPath* path);
    TGPPathGradientBrush();
    Status GetCenterColor(ARGB& color);
    Status SetCenterColor(ARGB color);
    Integer GetPointCount();
    Integer GetSurroundColorCount();
    // count works both ways: on entry it is the room in the array, on return the number of colours
    // delivered. SetSurroundColors uses it likewise, and takes no more colours than GetPointCount
    // reports points.
    Status GetSurroundColors(ARGB* colors, Integer& count);
    Status SetSurroundColors(const ARGB* colors, Integer& count);
    Status GetCenterPoint(TGPPointF& point);
    Status SetCenterPoint(const TGPPointF& point);
    Status GetCenterPoint(TGPPoint& point);
    Status SetCenterPoint(const TGPPoint& point);
    Status GetRectangle(TGPRectF& rect);
    Status GetRectangle(TGPRect& rect);
    // The brush's outline copied into, or taken from, the path.
    Status GetGraphicsPath(TGPGraphicsPath* path);
    Status SetGraphicsPath(TGPGraphicsPath* path);
    Status SetGammaCorrection(bool useGammaCorrection);
    bool GetGammaCorrection();
    Integer GetBlendCount();
    Status GetBlend(Single* blendFactors, Single* blendPositions, Integer count);
    Status SetBlend(const Single* blendFactors, const Single* blendPositions, Integer count);
    Integer GetInterpolationColorCount();
    Status SetInterpolationColors(const ARGB* presetColors, const Single* blendPositions, Integer count);
    Status GetInterpolationColors(ARGB* presetColors, Single* blendPositions, Integer count);
    Status SetBlendBellShape(Single focus, Single scale = 1.0f);
    Status SetBlendTriangularShape(Single focus, Single scale = 1.0f);
    Status SetTransform(TGPMatrix* matrix);
    Status GetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(Single dx, Single dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(Single sx, Single sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(Single angle, MatrixOrder order = MatrixOrderPrepend);
    // The scales shrink the outline towards the centre point to form an inner area that keeps the
    // full centre colour. For a path 100 wide, an xScale of 0.2 makes that area 20 wide; 0 in both
    // directions leaves just the centre point.
    Status GetFocusScales(Single& xScale, Single& yScale);
    Status SetFocusScales(Single xScale, Single yScale);
    WrapMode GetWrapMode();
    Status SetWrapMode(WrapMode wrapMode);
};

// Not used by the program; kept for the wrapper's completeness.
class TGPCustomLineCap : public TGdiplusBase {
public:
    // Either path may be null when the cap is only stroked or only filled. Their coordinates are
    // in units of the pen's width, so the cap grows with the line: a path 3 wide on a pen of width
    // 2 is drawn 6 wide, before any width scale.
    TGPCustomLineCap(TGPGraphicsPath* fillPath, TGPGraphicsPath* strokePath, Integer baseCap = LineCapFlat,
                     Single baseInset = 0);
    // Holds no native cap and reports Ok. It serves as the receiving object for
    // TGPPen::GetCustomStartCap and GetCustomEndCap, which fill in the handle.
    TGPCustomLineCap() = default;
    TGPCustomLineCap(void* ANativeCap, Status status) : nativeCap(ANativeCap), lastResult(status) {}
    ~TGPCustomLineCap() override;
    std::unique_ptr<TGPCustomLineCap> Clone();
    Status SetStrokeCap(Integer strokeCap);
    Status SetStrokeCaps(Integer startCap, Integer endCap);
    Status GetStrokeCaps(Integer& startCap, Integer& endCap);
    Status SetStrokeJoin(LineJoin lineJoin);
    LineJoin GetStrokeJoin();
    Status SetBaseCap(Integer baseCap);
    Integer GetBaseCap();
    // The distance by which the line is cut short before the cap begins, so that a broad line does
    // not stick out past a pointed tip. Like the cap's paths, it counts in pen widths.
    Status SetBaseInset(Single inset);
    Single GetBaseInset();
    Status SetWidthScale(Single widthScale);
    Single GetWidthScale();
    Status GetLastStatus();
    void* Native() const { return nativeCap; }

protected:
    // Needed because TGPPen lets GDI+ store a new handle straight into nativeCap, while the public
    // Native gives out a copy of the pointer.
    friend class TGPPen;
    Status SetStatus(Status status);
    void* nativeCap = nullptr;
    Status lastResult = Ok;
};

// Describes how lines are stroked: width, joins, caps, dashes and the brush that colours them.
// Most settings are kept in the native pen, and shape calls read them at the moment of drawing, so
// a change affects later drawing but not what is already on the surface.
class TGPPen : public TGdiplusBase {
public:
    TGPPen(ARGB color, Single width = 1.0f);
    TGPPen(TGPBrush* brush, Single width = 1.0f);
    TGPPen(void* ANativePen, Status status);
    ~TGPPen() override;

    std::unique_ptr<TGPPen> Clone();
    Status SetWidth(Single width);
    Single GetWidth();
    Status SetLineCap(Integer startCap, Integer endCap, Integer dashCap);
    Status SetStartCap(Integer startCap);
    Status SetEndCap(Integer endCap);
    Status SetDashCap(Integer dashCap);
    Integer GetStartCap();
    Integer GetEndCap();
    Integer GetDashCap();
    Status SetLineJoin(LineJoin lineJoin);
    LineJoin GetLineJoin();
    Status SetCustomStartCap(TGPCustomLineCap* customCap);
    Status SetCustomEndCap(TGPCustomLineCap* customCap);
    // GDI+ writes the cap's handle field itself.
    Status GetCustomStartCap(TGPCustomLineCap* customCap);
    Status GetCustomEndCap(TGPCustomLineCap* customCap);
    // Limits how far a mitred corner may reach, as a ratio to the pen width. The ratio is 1 /
    // sin(angle / 2), about 1.41 for a right angle but 11.5 for a corner of 10 degrees, so with a
    // limit of 10 the sharper corner is cut back.
    Status SetMiterLimit(Single miterLimit);
    Single GetMiterLimit();
    Status SetAlignment(PenAlignment penAlignment);
    PenAlignment GetAlignment();
    // Transforms the pen's tip, not the shape it follows. A scale of (1, 3) makes horizontal
    // strokes three times as thick as vertical ones; a translation has no effect on a pen.
    Status SetTransform(TGPMatrix* matrix);
    Status GetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(Single dx, Single dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(Single sx, Single sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(Single angle, MatrixOrder order = MatrixOrderPrepend);
    Integer GetPenType();
    Status SetColor(ARGB color);
    Status SetBrush(TGPBrush* brush);
    // Has an answer only for a pen that paints in one colour. For a gradient, hatch or texture pen
    // the call fails, so look at GetPenType first and use GetBrush for those.
    Status GetColor(ARGB& color);
    std::unique_ptr<TGPBrush> GetBrush();
    DashStyle GetDashStyle();
    Status SetDashStyle(DashStyle dashStyle);
    Single GetDashOffset();
    Status SetDashOffset(Single dashOffset);
    // Lengths alternate between dash and gap and are multiples of the pen width. The pattern {3,
    // 1} on a pen of width 2 gives dashes of 6 and gaps of 2. Values have to be greater than zero,
    // and GetDashPatternCount sizes the buffer for reading them.
    Status SetDashPattern(const Single* dashArray, Integer count);
    Integer GetDashPatternCount();
    Status GetDashPattern(Single* dashArray, Integer count);
    // Splits the line lengthwise into parallel stripes, given as pairs of start and end fractions
    // across the width. {0, 0.2, 0.8, 1} on a pen of width 10 draws two stripes of 2 with a gap of
    // 6. count must be even and the values increasing within 0 to 1.
    Status SetCompoundArray(const Single* compoundArray, Integer count);
    Integer GetCompoundArrayCount();
    Status GetCompoundArray(Single* compoundArray, Integer count);
    Status GetLastStatus();
    void* Native() const { return nativePen; }

protected:
    Status SetStatus(Status status);
    void* nativePen = nullptr;
    Status lastResult = Ok;
};

class TGPFontFamily : public TGdiplusBase {
public:
    TGPFontFamily();
    TGPFontFamily(const String& name, TGPFontCollection* fontCollection = nullptr);
    TGPFontFamily(void* nativeOrig, Status status);
    ~TGPFontFamily() override;

    // The process's shared generic families, made on first request (never freed by callers).
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();

    Status GetFamilyName(String& name, Word language = 0);
    std::unique_ptr<TGPFontFamily> Clone();
    // Tells whether a native family exists at all. It looks at the handle alone, so it neither
    // calls GDI+ nor resets the status.
    bool IsAvailable() const { return nativeFamily != nullptr; }
    bool IsStyleAvailable(Integer style);
    Word GetEmHeight(Integer style);
    Word GetCellAscent(Integer style);
    Word GetCellDescent(Integer style);
    Word GetLineSpacing(Integer style);
    Status GetLastStatus();
    void* Native() const { return nativeFamily; }

protected:
    // TGPFont has to reach the handle of a family object the caller supplies, and
    // TGPFontCollection builds family objects from native ones; both work on the protected fields.
    friend class TGPFont;
    friend class TGPFontCollection;
    Status SetStatus(Status status);
    void* nativeFamily = nullptr;
    Status lastResult = Ok;
};

// Not used by the program: it always stands for the installed fonts.
class TGPFontCollection : public TGdiplusBase {
public:
    TGPFontCollection() = default;
    Integer GetFamilyCount();
    // numSought bounds the request and numFound says how many were delivered, so read entries up
    // to numFound only. The vector holds raw pointers, and clearing it does not destroy the
    // families.
    Status GetFamilies(Integer numSought, std::vector<TGPFontFamily*>& gpfamilies, Integer& numFound);
    Status GetLastStatus() { return lastResult; }   // not reset
    void* Native() const { return nativeFontCollection; }

protected:
    void* nativeFontCollection = nullptr;
    Status lastResult = Ok;
};

class TGPFont : public TGdiplusBase {
public:
    explicit TGPFont(HDC hdc);
    TGPFont(HDC hdc, const LOGFONTA* logfont);
    // The pair for ANSI and wide records is resolved by the pointer's type. A bare nullptr fits
    // these two and the TFont form equally and does not compile; cast it, or use the constructor
    // that takes the device context alone.
    TGPFont(HDC hdc, const LOGFONTW* logfont);
    // The logical font of a platform font, else the device context's own.
    TGPFont(HDC hdc, TFont* hfont);
    // The size is read in the given unit, points by default. A 12 point font on a 96 dpi surface
    // is 12 * 96 / 72 = 16 pixels high in the em, while UnitPixel with 12 gives 12 pixels.
    TGPFont(TGPFontFamily* family, Single emSize, Integer style = FontStyleRegular, Unit_ unit = UnitPoint);
    // A family GDI+ does not find, or a style it cannot draw, falls back to the generic sans serif.
    TGPFont(const String& familyName, Single emSize, Integer style = FontStyleRegular, Unit_ unit = UnitPoint,
            TGPFontCollection* fontCollection = nullptr);
    TGPFont(void* font, Status status);
    ~TGPFont() override;

    std::unique_ptr<TGPFont> Clone();
    // The surface supplies the resolution that turns the font's size into the pixel height a
    // logical font record stores, so the same font gives different records for a screen and a
    // printer.
    Status GetLogFontA(TGPGraphics* g, LOGFONTA& logfontA);
    Status GetLogFontW(TGPGraphics* g, LOGFONTW& logfontW);
    bool IsAvailable() const { return nativeFont != nullptr; }
    Integer GetStyle();
    Single GetSize();
    Unit_ GetUnit();
    // The distance between lines of text on that surface, in its units. The other form takes only
    // a resolution: 12 points with line spacing 2400 and em height 2048 at 96 dpi comes to 16 *
    // 2400 / 2048 = 18.75 pixels.
    Single GetHeight(TGPGraphics* graphics);
    Single GetHeight(Single dpi);
    Status GetFamily(TGPFontFamily* family);
    Status GetLastStatus() { return lastResult; }   // not reset
    void* Native() const { return nativeFont; }

protected:
    Status SetStatus(Status status);
    void* nativeFont = nullptr;
    Status lastResult = Ok;
};

class TGPStringFormat : public TGdiplusBase {
public:
    explicit TGPStringFormat(Integer formatFlags = 0, Word language = 0);
    explicit TGPStringFormat(TGPStringFormat* format);
    ~TGPStringFormat() override;

    // The process's shared generic formats, made on first request (never freed by callers).
    static TGPStringFormat* GenericDefault();
    // Lays text out without the small margins that GenericDefault adds at the ends, so the two
    // give different widths for the same string. Measure and draw with the same format, or text
    // will not fit its measured box. The object is shared: change a Clone, not the result.
    static TGPStringFormat* GenericTypographic();

    std::unique_ptr<TGPStringFormat> Clone();
    // Replaces the whole set of flags. To switch one on, combine it with what GetFormatFlags
    // returns; passing the flag by itself switches the others off.
    Status SetFormatFlags(Integer flags);
    Integer GetFormatFlags();
    // Places text along the reading direction, while SetLineAlignment places the lines within the
    // height of the layout rectangle. In left-to-right text the first is horizontal and the second
    // vertical; centring in a box needs both.
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment();
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment();
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix);
    HotkeyPrefix GetHotkeyPrefix();
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming();
    // Each stop is an offset from the one before it, and the first counts from firstTabOffset. An
    // offset of 8 with stops {50, 30} puts the tabs at 58 and 88.
    Status SetTabStops(Single firstTabOffset, Integer count, const Single* tabStops);
    Integer GetTabStopCount();
    Status GetTabStops(Integer count, Single& firstTabOffset, Single* tabStops);
    Status SetDigitSubstitution(Word language, StringDigitSubstitute substitute);
    Word GetDigitSubstitutionLanguage();
    StringDigitSubstitute GetDigitSubstitutionMethod();
    // Stores the character ranges that TGPGraphics::MeasureCharacterRanges will measure. That call
    // fills one region per range, so GetMeasurableCharacterRangeCount tells how many region
    // objects to prepare.
    Status SetMeasurableCharacterRanges(Integer rangeCount, const TCharacterRange* ranges);
    Integer GetMeasurableCharacterRangeCount();
    Status GetLastStatus();
    void* Native() const { return nativeFormat; }

protected:
    TGPStringFormat(void* nativeFormat, Status status);
    Status SetStatus(Status status);
    void* nativeFormat = nullptr;
    // Does here what lastResult does in the other wrappers, so code moved between classes has to
    // adapt the name.
    Status lastError = Ok;
};

class TGPImage : public TGdiplusBase {
public:
    // GDI+ may keep the file open and read pixels later, so do not delete or overwrite it while
    // the image lives. The same goes for a stream, which must stay usable for as long as the image
    // does.
    TGPImage(const String& filename, bool useEmbeddedColorManagement = false);
    TGPImage(IStream* stream, bool useEmbeddedColorManagement = false);
    TGPImage(void* ANativeImage, Status status);
    ~TGPImage() override;

    std::unique_ptr<TGPImage> Clone();
    ImageType GetType();
    Cardinal GetWidth();
    Cardinal GetHeight();
    Single GetHorizontalResolution();
    Single GetVerticalResolution();
    Cardinal GetFlags();
    Integer GetPixelFormat();
    Status GetPhysicalDimension(TGPSizeF& size);
    // The rectangle has no meaning without srcUnit, which says what its numbers count: pixels for
    // a bitmap, but possibly another unit for a metafile.
    Status GetBounds(TGPRectF& srcRect, Unit_& srcUnit);
    std::unique_ptr<TGPImage> GetThumbnailImage(Cardinal thumbWidth, Cardinal thumbHeight,
                                                ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status RotateFlip(RotateFlipType rotateFlipType);
    // clsidEncoder points to the 16-byte class id of an encoder, and that alone decides the
    // format; the extension in filename is not consulted. Saving over the file the image was
    // loaded from fails while GDI+ still holds it open.
    Status Save(const String& filename, const void* clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    Status Save(IStream* stream, const void* clsidEncoder, const EncoderParameters* encoderParams = nullptr);
    // Adds a frame to a file begun by Save with encoder parameters that ask for several frames.
    // This form takes the image's own active frame, so call SelectActiveFrame before it; the other
    // form takes the frame from newImage.
    Status SaveAdd(const EncoderParameters* encoderParams);
    Status SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams);
    Status GetRawFormat(std::uint8_t (&format)[16]);
    // The size is in bytes and includes the header before the colour entries, because ColorPalette
    // has a variable length. Allocate that many bytes and pass the same number to GetPalette.
    Integer GetPaletteSize();
    Status GetPalette(ColorPalette* palette, Integer size);
    Status SetPalette(const ColorPalette* palette);
    Cardinal GetFrameDimensionsCount();
    // Each entry is a 16-byte id naming a way the frames are ordered, such as time or page. Get
    // the number from GetFrameDimensionsCount, pick an id, ask GetFrameCount, then select frames 0
    // to that count minus 1.
    Status GetFrameDimensionsList(std::uint8_t (*dimensionIDs)[16], Cardinal count);
    Cardinal GetFrameCount(const std::uint8_t (&dimensionID)[16]);
    Status SelectActiveFrame(const std::uint8_t (&dimensionID)[16], Cardinal frameIndex);
    Cardinal GetPropertyCount();
    Status GetPropertyIdList(Cardinal numOfProperty, Cardinal* list);
    // Counts the record and the value stored behind it. In the filled buffer the item's value
    // pointer refers to bytes in that same buffer, so copying the record alone leaves it pointing
    // into memory that must not be freed yet.
    Cardinal GetPropertyItemSize(Cardinal propId);
    Status GetPropertyItem(Cardinal propId, Cardinal propSize, PropertyItem* buffer);
    // Gives both numbers that GetAllPropertyItems expects. Pass them on unchanged and do not add
    // or remove items between the two calls, or they no longer describe the image.
    Status GetPropertySize(Cardinal& totalBufferSize, Cardinal& numProperties);
    Status GetAllPropertyItems(Cardinal totalBufferSize, Cardinal numProperties, PropertyItem* allItems);
    Status RemovePropertyItem(Cardinal propId);
    Status SetPropertyItem(const PropertyItem& item);
    Cardinal GetEncoderParameterListSize(const void* clsidEncoder);
    Status GetEncoderParameterList(const void* clsidEncoder, Cardinal size, EncoderParameters* buffer);
    static std::unique_ptr<TGPImage> FromFile(const String& filename, bool useEmbeddedColorManagement = false);
    static std::unique_ptr<TGPImage> FromStream(IStream* stream, bool useEmbeddedColorManagement = false);
    Status GetLastStatus();
    void* Native() const { return nativeImage; }

protected:
    // An image with no handle and status Ok. It gives TGPBitmap a base to start from when its own
    // constructor supplies nativeImage by a different native call.
    TGPImage() = default;
    Status SetStatus(Status status);
    void* nativeImage = nullptr;
    Status lastResult = Ok;
};

class TGPBitmap : public TGPImage {
public:
    // With a non-null scan0 the bitmap works directly in the caller's memory, which must outlive
    // it. stride is the byte distance between rows and has to be a multiple of 4: five pixels of 3
    // bytes make 15, so the stride is 16. A negative stride describes rows stored bottom up.
    TGPBitmap(Integer width, Integer height, Integer stride, Integer format, std::uint8_t* scan0);
    TGPBitmap(Integer width, Integer height, Integer format = PixelFormat32bppARGB);
    // Takes its resolution from target, so the bitmap drawn there later by DrawImage without a
    // size comes out pixel for pixel.
    TGPBitmap(Integer width, Integer height, TGPGraphics* target);
    TGPBitmap(HBITMAP hbm, HPALETTE hpal);
    TGPBitmap(IStream* stream, bool useEmbeddedColorManagement);
    TGPBitmap(const String& filename, bool useEmbeddedColorManagement);
    // The dummy integer separates an icon handle from the void* constructor, which takes over a
    // native GDI+ bitmap. FromHICON hides the detail.
    TGPBitmap(HICON hicon, Integer Dummy1);
    // A device-independent bitmap: its header record and its pixel rows.
    TGPBitmap(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData);
    // The bitmap resource of that name in the module.
    TGPBitmap(HINSTANCE hInstance, const String& bitmapName);
    explicit TGPBitmap(void* nativeBitmap);
    static std::unique_ptr<TGPBitmap> FromBITMAPINFO(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData);
    static std::unique_ptr<TGPBitmap> FromResource(HINSTANCE hInstance, const String& bitmapName);
    static std::unique_ptr<TGPBitmap> FromFile(const String& filename, bool useEmbeddedColorManagement = false);
    static std::unique_ptr<TGPBitmap> FromStream(IStream* stream, bool useEmbeddedColorManagement = false);
    static std::unique_ptr<TGPBitmap> FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
    static std::unique_ptr<TGPBitmap> FromHICON(HICON hicon);

    // Copies the given part, converted to format. These overloads hide TGPImage::Clone, so
    // bitmap.Clone() without arguments does not compile; call it through a TGPImage reference to
    // copy the whole image.
    std::unique_ptr<TGPBitmap> Clone(Integer x, Integer y, Integer width, Integer height, Integer format);
    std::unique_ptr<TGPBitmap> Clone(Single x, Single y, Single width, Single height, Integer format);
    std::unique_ptr<TGPBitmap> Clone(const TGPRect& rect, Integer format);
    std::unique_ptr<TGPBitmap> Clone(const TGPRectF& rect, Integer format);
    // Locks into the published record; libgdiplus's own bookkeeping stays in the wrapper.
    Status LockBits(const TGPRect& rect, Cardinal flags, Integer format, BitmapData& lockedBitmapData);
    // Needs the same record that LockBits filled, because it identifies the locked area. Pixels
    // changed under a write lock are sure to be in the bitmap only after this call, and the
    // record's pointer must not be used again.
    Status UnlockBits(BitmapData& lockedBitmapData);
    // x runs from 0 to width - 1 and y from 0 to height - 1; outside that the call fails. Each
    // call goes through GDI+ for one pixel, so loops over whole images are better served by
    // LockBits.
    Status GetPixel(Integer x, Integer y, ARGB& color);
    Status SetPixel(Integer x, Integer y, ARGB color);
    Status SetResolution(Single xdpi, Single ydpi);
    // Makes a new bitmap handle that the caller has to free. Transparent parts are blended with
    // colorBackground, since a plain device bitmap is normally drawn without alpha.
    Status GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn);
    Status GetHICON(HICON& hicon);

private:
    // Zeroed when the bitmap is made and kept as a member because it must survive from LockBits to
    // UnlockBits. There is one buffer per bitmap, so finish one lock before starting the next.
    std::uint8_t FLockState[160] = {};
};

// Not used by the program; kept for the wrapper's completeness.  Each Set method switches its
// adjustment on with its values, each Clear method off.
class TGPImageAttributes : public TGdiplusBase {
public:
    TGPImageAttributes();
    TGPImageAttributes(void* imageAttr, Status status) : nativeImageAttr(imageAttr), lastResult(status) {}
    ~TGPImageAttributes() override;
    std::unique_ptr<TGPImageAttributes> Clone();
    // Sets the type's colour matrix to one that changes nothing, while Reset takes its settings
    // away. The difference shows for types other than the default: without settings of their own
    // they follow those of ColorAdjustTypeDefault.
    Status SetToIdentity(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type_ = ColorAdjustTypeDefault);
    // Colours are row vectors (red, green, blue, alpha, 1) with channels from 0 to 1, multiplied
    // by a 5 by 5 matrix. The fifth row therefore adds constants: 0.2 in its first column raises
    // red by 0.2 * 255 = 51.
    Status SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type_ = ColorAdjustTypeDefault);
    // A colour matrix with the matrix the mode applies to greys.
    Status SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                            ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                            ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearColorMatrices(ColorAdjustType type_ = ColorAdjustTypeDefault);
    // Drives the colour channels to their extremes: with a threshold of 0.5, a channel of 200
    // becomes 255 and one of 100 becomes 0.
    Status SetThreshold(Single threshold, ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status SetGamma(Single gamma, ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type_ = ColorAdjustTypeDefault);
    // Suspends the adjustments for the type without losing them; ClearNoOp brings them back as
    // they were.
    Status SetNoOp(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type_ = ColorAdjustTypeDefault);
    // Makes a pixel transparent when its red, green and blue all lie between those of the two
    // colours, ends included. One channel outside its range is enough to keep the pixel.
    Status SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearOutputChannel(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status SetOutputChannelColorProfile(const String& colorProfileFilename,
                                        ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearOutputChannelColorProfile(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status SetRemapTable(Cardinal mapSize, const ColorMap* map, ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type_ = ColorAdjustTypeDefault);
    Status SetBrushRemapTable(Cardinal mapSize, const ColorMap* map);
    Status ClearBrushRemapTable();
    // color fills the area outside the image when wrap is WrapModeClamp; the tiling modes leave no
    // such area.
    Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, bool clamp = false);
    // The palette as these attributes would adjust it.
    Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);
    Status GetLastStatus();
    void* Native() const { return nativeImageAttr; }

protected:
    Status SetStatus(Status status);
    void* nativeImageAttr = nullptr;
    Status lastResult = Ok;
};

// Not used by the program (and not in libgdiplus, whose missing entry answers NotImplemented).
class TGPCachedBitmap : public TGdiplusBase {
public:
    // Stores the pixels in the form that suits the given surface, so it is meant for drawing on
    // that surface or one like it. After a change of the display mode it has to be made again.
    TGPCachedBitmap(TGPBitmap* bitmap, TGPGraphics* graphics);
    ~TGPCachedBitmap() override;
    Status GetLastStatus();
    void* Native() const { return nativeCachedBitmap; }

protected:
    void* nativeCachedBitmap = nullptr;
    Status lastResult = Ok;
};

// The surface everything else is drawn on. World coordinates pass through the world transform,
// then through page unit and scale, to device pixels; the clip then limits what is painted. These
// settings persist between calls, so code that changes them for one drawing should bracket it with
// Save and Restore.
class TGPGraphics : public TGdiplusBase {
public:
    TGPGraphics(HDC hdc, Integer Dummy1, Integer Dummy2);
    TGPGraphics(HDC hdc, void* hdevice);
    TGPGraphics(void* hwnd, bool icm);
    // Draws into the image's own pixels. The image must outlive this object, and palette-based
    // pixel formats are refused as targets; the status after construction shows whether it worked.
    explicit TGPGraphics(TGPImage* image);
    static std::unique_ptr<TGPGraphics> FromHDC(HDC hdc);
    static std::unique_ptr<TGPGraphics> FromHDC(HDC hdc, void* hdevice);
    static std::unique_ptr<TGPGraphics> FromHWND(void* hwnd, bool icm = false);
    static std::unique_ptr<TGPGraphics> FromImage(TGPImage* image);
    ~TGPGraphics() override;

    void Flush(FlushIntention intention = FlushIntentionFlush);
    // Every GetHDC needs a ReleaseHDC with the same handle. In between, GDI+ treats the surface as
    // busy and its drawing calls fail, so keep the stretch short and do only device-context work
    // there.
    HDC GetHDC();
    void ReleaseHDC(HDC hdc);
    Status SetRenderingOrigin(Integer x, Integer y);
    Status GetRenderingOrigin(Integer& x, Integer& y);
    Status SetTextContrast(Cardinal contrast);
    Cardinal GetTextContrast();
    Unit_ GetPageUnit();
    Single GetPageScale();
    // Converts in place between world, page and device coordinates using the current settings.
    // With ScaleTransform(2, 2), a world point (3, 4) becomes the page point (6, 8); swapping the
    // two spaces takes it back.
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, TGPPointF* pts, Integer count);
    // The parameter is both question and answer: the wanted colour goes in and is replaced by the
    // nearest one the device can show.
    Status GetNearestColor(ARGB& color);
    // Source-over blends by alpha, while source-copy overwrites the target with the colour and its
    // alpha. Copying a transparent colour therefore erases, where blending it does nothing.
    Status SetCompositingMode(CompositingMode compositingMode);
    CompositingMode GetCompositingMode();
    Status SetCompositingQuality(Integer compositingQuality);
    Integer GetCompositingQuality();
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint();
    Status SetInterpolationMode(Integer interpolationMode);
    Integer GetInterpolationMode();
    Status SetSmoothingMode(Integer smoothingMode);
    Integer GetSmoothingMode();
    Status SetPixelOffsetMode(Integer pixelOffsetMode);
    Integer GetPixelOffsetMode();
    Status SetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    // With the default prepend, the latest call is the first to act on a point.
    // TranslateTransform(100, 50) followed by RotateTransform(90) turns shapes about their own
    // origin and then places it at (100, 50); in the reverse order they swing around the surface's
    // corner.
    Status TranslateTransform(Single dx, Single dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(Single sx, Single sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(Single angle, MatrixOrder order = MatrixOrderPrepend);
    Status GetTransform(TGPMatrix* matrix);
    Status SetPageUnit(Unit_ unit);
    Status SetPageScale(Single scale);
    Single GetDpiX();
    Single GetDpiY();
    Status DrawLine(TGPPen* pen, Single x1, Single y1, Single x2, Single y2);
    Status DrawLine(TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2);
    Status DrawLines(TGPPen* pen, const TGPPointF* points, Integer count);
    Status DrawArc(TGPPen* pen, Single x, Single y, Single width, Single height, Single startAngle,
                   Single sweepAngle);
    Status DrawBezier(TGPPen* pen, Single x1, Single y1, Single x2, Single y2, Single x3, Single y3, Single x4,
                      Single y4);
    // The pen runs along the edges, so a one-pixel outline of width 10 at x = 0 touches columns 0
    // to 10, eleven in all, while FillRectangle with the same numbers covers columns 0 to 9. Pass
    // width - 1 to outline exactly the filled area.
    Status DrawRectangle(TGPPen* pen, Single x, Single y, Single width, Single height);
    Status DrawRectangle(TGPPen* pen, const TGPRectF& rect);
    Status DrawEllipse(TGPPen* pen, Single x, Single y, Single width, Single height);
    Status DrawPie(TGPPen* pen, Single x, Single y, Single width, Single height, Single startAngle,
                   Single sweepAngle);
    Status DrawPolygon(TGPPen* pen, const TGPPointF* points, Integer count);
    Status DrawPath(TGPPen* pen, TGPGraphicsPath* path);
    Status DrawCurve(TGPPen* pen, const TGPPointF* points, Integer count);
    Status DrawCurve(TGPPen* pen, const TGPPointF* points, Integer count, Single tension);
    Status DrawClosedCurve(TGPPen* pen, const TGPPointF* points, Integer count);
    Status DrawBeziers(TGPPen* pen, const TGPPointF* points, Integer count);
    Status DrawRectangles(TGPPen* pen, const TGPRectF* rects, Integer count);
    Status FillRectangles(TGPBrush* brush, const TGPRectF* rects, Integer count);
    Status FillClosedCurve(TGPBrush* brush, const TGPPointF* points, Integer count);
    Status FillClosedCurve(TGPBrush* brush, const TGPPointF* points, Integer count, FillMode fillMode, Single tension);
    // Replaces what is there, alpha included, instead of blending, so Clear(0) makes an image
    // transparent. It stays within the current clip.
    Status Clear(ARGB color);
    Status FillRectangle(TGPBrush* brush, Single x, Single y, Single width, Single height);
    Status FillRectangle(TGPBrush* brush, const TGPRectF& rect);
    Status FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count, FillMode fillMode = FillModeAlternate);
    Status FillEllipse(TGPBrush* brush, Single x, Single y, Single width, Single height);
    Status FillPie(TGPBrush* brush, Single x, Single y, Single width, Single height, Single startAngle,
                   Single sweepAngle);
    Status FillPath(TGPBrush* brush, TGPGraphicsPath* path);
    Status FillRegion(TGPBrush* brush, TGPRegion* region);
    // The text is copied into a zero-terminated buffer of its own.
    Status DrawString(const String& string_, TGPFont* font, const TGPRectF& layoutRect, TGPStringFormat* stringFormat,
                      TGPBrush* brush);
    Status DrawString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin, TGPBrush* brush);
    // codepointsFitted and linesFilled may be null; when given, they show how much of the text the
    // layout rectangle could hold. The box can be wider than the ink because of the format's
    // margins, and it is valid only for the text settings in force now.
    Status MeasureString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                         TGPStringFormat* stringFormat, TGPRectF& boundingBox, Integer* codepointsFitted = nullptr,
                         Integer* linesFilled = nullptr);
    Status MeasureString(const String& string_, Integer length, TGPFont* font, const TGPSizeF& layoutRectSize,
                         TGPStringFormat* stringFormat, TGPSizeF& size, Integer* codepointsFitted = nullptr,
                         Integer* linesFilled = nullptr);
    // Draws at the image's physical size, so both resolutions count: an image 100 pixels wide at
    // 192 dpi covers 100 * 96 / 192 = 50 pixels on a 96 dpi surface. Use the form with width and
    // height to fix the size.
    Status DrawImage(TGPImage* image, Single x, Single y);
    Status DrawImage(TGPImage* image, const TGPRectF& rect);
    Status DrawImage(TGPImage* image, Single x, Single y, Single width, Single height);
    // Three points give the places of the image's upper left, upper right and lower left corners,
    // and the fourth follows. Swapping the first two mirrors the image; moving one shears it.
    Status DrawImage(TGPImage* image, const TGPPointF* destPoints, Integer count);
    Status DrawImage(TGPImage* image, const TGPRectF& destRect, Single srcx, Single srcy, Single srcwidth,
                     Single srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes = nullptr,
                     ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status DrawCachedBitmap(TGPCachedBitmap* cb, Integer x, Integer y);
    // Each region receives the box of one measurable character range.
    Status MeasureCharacterRanges(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                                  TGPStringFormat* stringFormat, Integer regionCount, TGPRegion* const* regions);
    // Bypasses layout: text is placed at the given positions without wrapping or alignment.
    // Depending on flags the 16-bit values are characters or glyph indices, and positions holds
    // one point per glyph unless the flags ask for advancing from the first.
    Status DrawDriverString(const std::uint16_t* text, Integer length, TGPFont* font, TGPBrush* brush,
                            const TGPPointF* positions, Integer flags, TGPMatrix* matrix);
    Status MeasureDriverString(const std::uint16_t* text, Integer length, TGPFont* font, const TGPPointF* positions,
                               Integer flags, TGPMatrix* matrix, TGPRectF& boundingBox);
    // Combines the clip of the other surface with this one's. The default mode replaces the
    // current clip in all SetClip forms; pass another mode to narrow or extend it.
    Status SetClip(TGPGraphics* g, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const TGPRectF& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(TGPGraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status SetClip(TGPRegion* region, CombineMode combineMode = CombineModeReplace);
    Status IntersectClip(const TGPRectF& rect);
    Status ExcludeClip(const TGPRectF& rect);
    Status ResetClip();
    Status TranslateClip(Single dx, Single dy);
    Status GetClip(TGPRegion* region);
    // Gives the box of the clip as set, which is huge when none was set. GetVisibleClipBounds also
    // cuts it to the surface itself, so it is the one to use for skipping work outside the visible
    // area.
    Status GetClipBounds(TGPRectF& rect);
    Status GetVisibleClipBounds(TGPRectF& rect);
    bool IsClipEmpty();
    bool IsVisibleClipEmpty();
    Status IntersectClip(TGPRegion* region);
    Status ExcludeClip(TGPRegion* region);
    bool IsVisible(Single x, Single y);
    bool IsVisible(Single x, Single y, Single width, Single height);
    // Stores transform, clip and quality settings and returns a token for Restore. Restoring an
    // older token drops the newer ones: after a = Save() and b = Save(), Restore(a) also makes b
    // invalid.
    Cardinal Save();
    Status Restore(Cardinal gstate);
    // Opens a nested state in which srcrect is mapped onto dstrect, on top of the current
    // transform. With srcrect 100 wide and dstrect 50 wide, a shape 20 wide inside comes out 10
    // wide. EndContainer with the returned token restores the state from before.
    Cardinal BeginContainer(const TGPRectF& dstrect, const TGPRectF& srcrect, Unit_ unit);
    Cardinal BeginContainer();
    Status EndContainer(Cardinal state);
    Status AddMetafileComment(const std::uint8_t* data, Cardinal sizeData);

    // The same with Integer geometry, and the record forms of the coordinate overloads.
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, TGPPoint* pts, Integer count);
    Status DrawLine(TGPPen* pen, Integer x1, Integer y1, Integer x2, Integer y2);
    Status DrawLine(TGPPen* pen, const TGPPoint& pt1, const TGPPoint& pt2);
    Status DrawLines(TGPPen* pen, const TGPPoint* points, Integer count);
    Status DrawArc(TGPPen* pen, Integer x, Integer y, Integer width, Integer height, Single startAngle,
                   Single sweepAngle);
    Status DrawArc(TGPPen* pen, const TGPRectF& rect, Single startAngle, Single sweepAngle);
    Status DrawArc(TGPPen* pen, const TGPRect& rect, Single startAngle, Single sweepAngle);
    Status DrawBezier(TGPPen* pen, Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3, Integer x4,
                      Integer y4);
    Status DrawBezier(TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                      const TGPPointF& pt4);
    Status DrawBezier(TGPPen* pen, const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
    Status DrawBeziers(TGPPen* pen, const TGPPoint* points, Integer count);
    Status DrawRectangle(TGPPen* pen, Integer x, Integer y, Integer width, Integer height);
    Status DrawRectangle(TGPPen* pen, const TGPRect& rect);
    Status DrawRectangles(TGPPen* pen, const TGPRect* rects, Integer count);
    Status DrawEllipse(TGPPen* pen, const TGPRectF& rect);
    Status DrawEllipse(TGPPen* pen, Integer x, Integer y, Integer width, Integer height);
    Status DrawEllipse(TGPPen* pen, const TGPRect& rect);
    Status DrawPie(TGPPen* pen, const TGPRectF& rect, Single startAngle, Single sweepAngle);
    Status DrawPie(TGPPen* pen, Integer x, Integer y, Integer width, Integer height, Single startAngle,
                   Single sweepAngle);
    Status DrawPie(TGPPen* pen, const TGPRect& rect, Single startAngle, Single sweepAngle);
    Status DrawPolygon(TGPPen* pen, const TGPPoint* points, Integer count);
    Status DrawCurve(TGPPen* pen, const TGPPoint* points, Integer count);
    Status DrawCurve(TGPPen* pen, const TGPPoint* points, Integer count, Single tension);
    // Follows the offset rule of TGPGraphicsPath::AddCurve: the points outside the drawn stretch
    // bend the curve but are not reached by it.
    Status DrawCurve(TGPPen* pen, const TGPPointF* points, Integer count, Integer offset, Integer numberOfSegments,
                     Single tension);
    Status DrawCurve(TGPPen* pen, const TGPPoint* points, Integer count, Integer offset, Integer numberOfSegments,
                     Single tension);
    Status DrawClosedCurve(TGPPen* pen, const TGPPoint* points, Integer count);
    Status DrawClosedCurve(TGPPen* pen, const TGPPointF* points, Integer count, Single tension);
    Status DrawClosedCurve(TGPPen* pen, const TGPPoint* points, Integer count, Single tension);
    Status FillRectangle(TGPBrush* brush, Integer x, Integer y, Integer width, Integer height);
    Status FillRectangle(TGPBrush* brush, const TGPRect& rect);
    Status FillRectangles(TGPBrush* brush, const TGPRect* rects, Integer count);
    Status FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count, FillMode fillMode = FillModeAlternate);
    Status FillEllipse(TGPBrush* brush, const TGPRectF& rect);
    Status FillEllipse(TGPBrush* brush, Integer x, Integer y, Integer width, Integer height);
    Status FillEllipse(TGPBrush* brush, const TGPRect& rect);
    Status FillPie(TGPBrush* brush, const TGPRectF& rect, Single startAngle, Single sweepAngle);
    Status FillPie(TGPBrush* brush, Integer x, Integer y, Integer width, Integer height, Single startAngle,
                   Single sweepAngle);
    Status FillPie(TGPBrush* brush, const TGPRect& rect, Single startAngle, Single sweepAngle);
    Status FillClosedCurve(TGPBrush* brush, const TGPPoint* points, Integer count);
    Status FillClosedCurve(TGPBrush* brush, const TGPPoint* points, Integer count, FillMode fillMode, Single tension);
    Status DrawString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                      TGPStringFormat* stringFormat, TGPBrush* brush);
    Status DrawString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                      TGPStringFormat* stringFormat, TGPBrush* brush);
    Status MeasureString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                         TGPStringFormat* stringFormat, TGPRectF& boundingBox);
    Status MeasureString(const String& string_, Integer length, TGPFont* font, const TGPRectF& layoutRect,
                         TGPRectF& boundingBox);
    Status MeasureString(const String& string_, Integer length, TGPFont* font, const TGPPointF& origin,
                         TGPRectF& boundingBox);
    Status DrawImage(TGPImage* image, const TGPPointF& point);
    Status DrawImage(TGPImage* image, Integer x, Integer y);
    Status DrawImage(TGPImage* image, const TGPPoint& point);
    Status DrawImage(TGPImage* image, Integer x, Integer y, Integer width, Integer height);
    Status DrawImage(TGPImage* image, const TGPRect& rect);
    Status DrawImage(TGPImage* image, const TGPPoint* destPoints, Integer count);
    // The source part (srcx, srcy, srcwidth, srcheight) at (x, y).
    Status DrawImage(TGPImage* image, Single x, Single y, Single srcx, Single srcy, Single srcwidth, Single srcheight,
                     Unit_ srcUnit);
    Status DrawImage(TGPImage* image, Integer x, Integer y, Integer srcx, Integer srcy, Integer srcwidth,
                     Integer srcheight, Unit_ srcUnit);
    Status DrawImage(TGPImage* image, const TGPRect& destRect, Integer srcx, Integer srcy, Integer srcwidth,
                     Integer srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes = nullptr,
                     ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status DrawImage(TGPImage* image, const TGPPointF* destPoints, Integer count, Single srcx, Single srcy,
                     Single srcwidth, Single srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes = nullptr,
                     ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status DrawImage(TGPImage* image, const TGPPoint* destPoints, Integer count, Integer srcx, Integer srcy,
                     Integer srcwidth, Integer srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes = nullptr,
                     ImageAbort callback = nullptr, void* callbackData = nullptr);
    Status SetClip(const TGPRect& rect, CombineMode combineMode = CombineModeReplace);
    // Takes a device-context region, whose coordinates are device pixels, so the surface's world
    // transform does not move it as it moves a rectangle clip.
    Status SetClip(HRGN hRgn, CombineMode combineMode = CombineModeReplace);
    Status IntersectClip(const TGPRect& rect);
    Status ExcludeClip(const TGPRect& rect);
    Status TranslateClip(Integer dx, Integer dy);
    Status GetClipBounds(TGPRect& rect);
    Status GetVisibleClipBounds(TGPRect& rect);
    bool IsVisible(Integer x, Integer y);
    bool IsVisible(const TGPPointF& point);
    bool IsVisible(const TGPPoint& point);
    bool IsVisible(Integer x, Integer y, Integer width, Integer height);
    bool IsVisible(const TGPRectF& rect);
    bool IsVisible(const TGPRect& rect);
    Cardinal BeginContainer(const TGPRect& dstrect, const TGPRect& srcrect, Unit_ unit);
    Status GetLastStatus();
    void* Native() const { return nativeGraphics; }

protected:
    Status SetStatus(Status status);
    void* nativeGraphics = nullptr;
    Status lastResult = Ok;
};

// GDI+ for the process: started once when the program starts (after the table is bound) and
// shut down once at its end, after the shared generic families and formats are freed.  Nothing
// happens without the library, nor when this code runs inside another program as a library.
void StartGdiplus();
// Handles that are still alive afterwards cannot be used or freed any more, so wrappers held in
// globals or long-lived objects have to be destroyed before this call.
void StopGdiplus();
// Ends the life of the objects that GenericSansSerif, GenericDefault and their siblings hand out,
// so pointers kept from them are dead afterwards. It has to run while GDI+ is still up, because
// freeing them calls into it.
void FreeSharedGdiplusObjects();
// The answer that keeps GDI+ from being started and stopped here when the code sits in a library;
// the host program is then the one in charge of the process.
bool ModuleIsLibrary();
void InitializeGxGDIPlusClasses();
