// The run-time-bound GDI+ wrapper family by family: a table of calls, each with the status it
// answers and, for the drawing calls, a pixel it inks and one it leaves white on a GDI+ bitmap;
// and the listing of the flat names the wrapper reaches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "graphics/GxGDIPlusClasses.h"

namespace {

// Both colours are opaque, in alpha, red, green, blue order. The checks compare whole 32-bit
// values, so a probed pixel has to lie fully inside or fully outside a shape: one blended at an
// edge would equal neither constant.
constexpr ARGB White = 0xFFFFFFFF, Ink = 0xFF0000FF;

// A 40 x 40 white GDI+ bitmap with a surface on it, a pen three wide and a brush of the ink, and
// a 10 x 10 picture of the ink.
struct TCanvas40 {
    // The declaration order matters. Members are built in this order and destroyed in reverse, so
    // the bitmap exists before the surface is made on its address and outlives that surface.
    TGPBitmap Bitmap{40, 40};
    TGPGraphics Surface{&Bitmap};
    // Three wide, so that a pixel probed on the centre line of a stroke is covered entirely and
    // comes out as the exact ink, not as a blend with the white.
    TGPPen Pen{Ink, 3};
    TGPSolidBrush Brush{Ink};
    TGPBitmap Picture{10, 10};
    // Gives both bitmaps known contents before a test draws. The surface is cleared to opaque
    // white because the clean probes compare with exactly that value, and the graphics object on
    // the picture is a local, so it is gone before the picture is used as a source.
    TCanvas40()
    {
        Surface.Clear(White);
        TGPGraphics picture(&Picture);
        picture.Clear(Ink);
    }
    // Starts from zero, transparent black, so a read that leaves the variable untouched gives a
    // value that equals neither Ink nor White and fails either comparison.
    ARGB At(Integer x, Integer y)
    {
        ARGB color = 0;
        Bitmap.GetPixel(x, y, color);
        return color;
    }
    // Scans row by row and stops at the first pixel that differs from white. Partly covered pixels
    // count too, which is what the text rows need, since glyph edges may be blended.
    bool AnyInk()
    {
        for (Integer y = 0; y < 40; ++y)
            for (Integer x = 0; x < 40; ++x)
                if (At(x, y) != White) return true;
        return false;
    }
};

// One row of a drawing table. The callback draws on the canvas it is given and returns the status
// of the call under test, which need not be the last call it makes.
struct TDrawing {
    const char* name;
    std::function<Status(TCanvas40&)> draw;
    TGPPoint inked, clean;   // an inked point of (-1, -1): some ink anywhere
};

// Runs each row on a canvas of its own, so clips, transforms and ink left by one row cannot affect
// the next. The checks are EXPECT ones with the row's name in the message, so a failing row is
// reported and the rest still run.
void CheckDrawings(const std::vector<TDrawing>& drawings)
{
    for (const TDrawing& d : drawings) {
        TCanvas40 c;
        EXPECT_EQ(d.draw(c), Ok) << d.name;
        // A negative X selects the weaker check. The sign of Y is not looked at.
        if (d.inked.X < 0)
            EXPECT_TRUE(c.AnyInk()) << d.name;
        else
            EXPECT_EQ(c.At(d.inked.X, d.inked.Y), Ink) << d.name;
        EXPECT_EQ(c.At(d.clean.X, d.clean.Y), White) << d.name;
    }
}

// The points are collinear, so a line, an open cardinal curve or a curve with some tension through
// them stays on row 20, and the same pixels can be probed for each of these forms.
const TGPPoint Line[3] = {{2, 20}, {20, 20}, {38, 20}};
const TGPPointF LineF[3] = {{2, 20}, {20, 20}, {38, 20}};
// The control points lie on the line between the ends, so the curve is straight. Halfway along, x
// is (2 + 3*10 + 3*30 + 38) / 8 = 20, which puts the probe at (20, 20) on the stroke.
const TGPPoint Bezier[4] = {{2, 20}, {10, 20}, {30, 20}, {38, 20}};
const TGPPoint Square[4] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
const TGPPointF SquareF[4] = {{5, 5}, {35, 5}, {35, 35}, {5, 35}};
// The long side runs along x + y = 40. So (10, 10), with a sum of 20, is inside the filled
// triangle, and (35, 35), with a sum of 70, is outside.
const TGPPoint Triangle[3] = {{2, 2}, {38, 2}, {2, 38}};
const TGPRect Box{10, 10, 20, 20};
// The second rectangle sits in the corner, away from the pixels probed in the drawing rows. In the
// path test it widens the joint bounds to 0, 0, 30, 30, which shows that both rectangles were
// added.
const TGPRect Boxes[2] = {{10, 10, 20, 20}, {0, 0, 2, 2}};
// The destination corners in GDI+ order: upper left, upper right, lower left. The fourth follows
// as (25, 25), so the 10 x 10 picture lands unscaled and unskewed with its corner at (15, 15).
const TGPPoint Parallelogram[3] = {{15, 15}, {25, 15}, {15, 25}};
const TGPPointF ParallelogramF[3] = {{15, 15}, {25, 15}, {15, 25}};

}  // namespace

// Works on text, not on calls: it collects the entry identifiers found in the wrapper's sources
// and compares them with the list of bound names. It fails in both directions, when a bound name
// is not mentioned and is absent from the list below, and when a listed name turns up in the
// sources.
TEST(GxGDIPlusWrapper, EveryFlatNameTheWrapperCallsIsReachedByAWrapperMethod)
{
    // Bound but called by no method: path iterators, arrow caps, metafiles, codecs, font
    // collections and a few others; every other name is called by the wrapper's own code.
    const std::set<std::string> uncalled = {
        "GdipCreatePathIter", "GdipDeletePathIter", "GdipPathIterNextSubpath", "GdipPathIterNextSubpathPath",
        "GdipPathIterNextPathType", "GdipPathIterNextMarker", "GdipPathIterNextMarkerPath", "GdipPathIterGetCount",
        "GdipPathIterGetSubpathCount", "GdipPathIterIsValid", "GdipPathIterHasCurve", "GdipPathIterRewind",
        "GdipPathIterEnumerate", "GdipPathIterCopyData", "GdipCreateAdjustableArrowCap",
        "GdipSetAdjustableArrowCapHeight", "GdipGetAdjustableArrowCapHeight", "GdipSetAdjustableArrowCapWidth",
        "GdipGetAdjustableArrowCapWidth", "GdipSetAdjustableArrowCapMiddleInset",
        "GdipGetAdjustableArrowCapMiddleInset", "GdipSetAdjustableArrowCapFillState",
        "GdipGetAdjustableArrowCapFillState", "GdipGetCustomLineCapType", "GdipSetPenUnit", "GdipGetPenUnit",
        "GdipImageForceValidation", "GdipSetImageAttributesICMMode", "GdipResetPageTransform",
        "GdipCreateHalftonePalette", "GdipFillPolygon2", "GdipFillPolygon2I", "GdipGetMetafileHeaderFromWmf",
        "GdipGetMetafileHeaderFromEmf", "GdipGetMetafileHeaderFromFile", "GdipGetMetafileHeaderFromStream",
        "GdipGetMetafileHeaderFromMetafile", "GdipGetHemfFromMetafile", "GdipCreateStreamOnFile",
        "GdipCreateMetafileFromWmf", "GdipCreateMetafileFromEmf", "GdipCreateMetafileFromFile",
        "GdipCreateMetafileFromWmfFile", "GdipCreateMetafileFromStream", "GdipRecordMetafile", "GdipRecordMetafileI",
        "GdipRecordMetafileFileName", "GdipRecordMetafileFileNameI", "GdipRecordMetafileStream",
        "GdipRecordMetafileStreamI", "GdipSetMetafileDownLevelRasterizationLimit",
        "GdipGetMetafileDownLevelRasterizationLimit", "GdipGetImageDecodersSize", "GdipGetImageDecoders",
        "GdipGetImageEncodersSize", "GdipGetImageEncoders", "GdipFontCollectionEnumerable",
        "GdipFontCollectionEnumerate", "GdipNewInstalledFontCollection", "GdipNewPrivateFontCollection",
        "GdipDeletePrivateFontCollection", "GdipPrivateAddFontFile", "GdipPrivateAddMemoryFont", "GdipEmfToWmfBits",
    };
    // A set silently drops duplicates, so the fixed size catches a name entered twice as well as
    // one added or removed without thought. Change the number together with the list.
    ASSERT_EQ(uncalled.size(), 64u);
    // The wrapper's sources (the tests run in the library's folder), and the entries they name.
    std::string sources;
    for (const char* file : {"GxGDIPlusApi.cpp", "GxGDIPlusClasses.cpp", "GxGDIPlusClasses_brushes.cpp",
                             "GxGDIPlusClasses_graphics.cpp", "GxGDIPlusClasses_text.cpp"}) {
        // The folder comes from the environment variable when it is set, otherwise it is the
        // current directory.
        std::ifstream in(std::string(std::getenv("DORVANE_TEST_DATA") ? std::getenv("DORVANE_TEST_DATA") : ".") +
                         "/" + file);
        // Stops the test at the first file that cannot be opened. Without its text, each entry
        // named in that file alone would be reported as uncalled and hide the real cause.
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        sources += text.str();
    }
    std::set<std::string> named;
    // Matches an identifier that starts with a lower-case e followed by Gdip, and captures the
    // name without that e: eGdipFillPolygon gives GdipFillPolygon. The greedy tail takes the whole
    // identifier, so eGdipFillPolygon2I is not counted as a mention of GdipFillPolygon.
    const std::regex entry(R"(\be(Gdip\w+))");
    for (auto it = std::sregex_iterator(sources.begin(), sources.end(), entry); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);
    // Walks the bound entries by number, from 0 to one below the count, so a newly bound entry is
    // checked without any change here.
    for (int i = 0; i < GdiplusEntryCount; ++i) {
        const std::string name = GdiplusEntryName(static_cast<TGdiplusEntry>(i));
        // The set holds a name at most once, however often the sources mention it, so the count is
        // 0 or 1. A listed name must give 0 and any other name 1.
        EXPECT_EQ(named.count(name), uncalled.count(name) ? 0u : 1u) << name;
    }
}

// Each row reaches one overload, picked by the argument types: plain integers and TGPPoint or
// TGPRect for the Integer forms, TGPPointF, TGPRectF or literals with an f for the Single ones.
// Overloads of the same figure share their probes, so they must produce the same picture.
TEST(GxGDIPlusWrapper, TheSurfaceDrawsWithEveryIntegerAndRecordForm)
{
    // Angles run clockwise from the positive x axis. The circle in the box 2, 2, 36, 36 has its
    // centre at (20, 20) and radius 18, so an arc from 45 over 90 degrees passes the bottom, (20,
    // 38), and misses the top. A pie from 0 to 90 fills the lower right quarter: (28, 28) is inked
    // and (12, 12) is not. A curve with offset 1 and one segment starts at the second point, so
    // (30, 20) is inked and (10, 20) stays white.
    const std::vector<TDrawing> drawings = {
        {"DrawLine I", [](TCanvas40& c) { return c.Surface.DrawLine(&c.Pen, 2, 20, 38, 20); }, {20, 20}, {20, 5}},
        {"DrawLine points", [](TCanvas40& c) { return c.Surface.DrawLine(&c.Pen, Line[0], Line[2]); }, {20, 20}, {20, 5}},
        {"DrawLines I", [](TCanvas40& c) { return c.Surface.DrawLines(&c.Pen, Line, 3); }, {20, 20}, {20, 5}},
        {"DrawArc I", [](TCanvas40& c) { return c.Surface.DrawArc(&c.Pen, 2, 2, 36, 36, 45, 90); }, {20, 38}, {20, 2}},
        {"DrawArc rect", [](TCanvas40& c) { return c.Surface.DrawArc(&c.Pen, TGPRect{2, 2, 36, 36}, 45, 90); }, {20, 38}, {20, 2}},
        {"DrawArc rectF", [](TCanvas40& c) { return c.Surface.DrawArc(&c.Pen, TGPRectF{2, 2, 36, 36}, 45, 90); }, {20, 38}, {20, 2}},
        {"DrawBezier I", [](TCanvas40& c) { return c.Surface.DrawBezier(&c.Pen, 2, 20, 10, 20, 30, 20, 38, 20); }, {20, 20}, {20, 5}},
        {"DrawBezier points", [](TCanvas40& c) { return c.Surface.DrawBezier(&c.Pen, Bezier[0], Bezier[1], Bezier[2], Bezier[3]); }, {20, 20}, {20, 5}},
        {"DrawBezier pointsF", [](TCanvas40& c) { return c.Surface.DrawBezier(&c.Pen, TGPPointF{2, 20}, TGPPointF{10, 20}, TGPPointF{30, 20}, TGPPointF{38, 20}); }, {20, 20}, {20, 5}},
        {"DrawBeziers I", [](TCanvas40& c) { return c.Surface.DrawBeziers(&c.Pen, Bezier, 4); }, {20, 20}, {20, 5}},
        {"DrawRectangle I", [](TCanvas40& c) { return c.Surface.DrawRectangle(&c.Pen, 10, 10, 20, 20); }, {10, 20}, {20, 20}},
        {"DrawRectangle rect", [](TCanvas40& c) { return c.Surface.DrawRectangle(&c.Pen, Box); }, {10, 20}, {20, 20}},
        {"DrawRectangles I", [](TCanvas40& c) { return c.Surface.DrawRectangles(&c.Pen, Boxes, 2); }, {10, 20}, {20, 20}},
        {"DrawEllipse I", [](TCanvas40& c) { return c.Surface.DrawEllipse(&c.Pen, 2, 2, 36, 36); }, {2, 20}, {20, 20}},
        {"DrawEllipse rect", [](TCanvas40& c) { return c.Surface.DrawEllipse(&c.Pen, TGPRect{2, 2, 36, 36}); }, {2, 20}, {20, 20}},
        {"DrawEllipse rectF", [](TCanvas40& c) { return c.Surface.DrawEllipse(&c.Pen, TGPRectF{2, 2, 36, 36}); }, {2, 20}, {20, 20}},
        {"DrawPie I", [](TCanvas40& c) { return c.Surface.DrawPie(&c.Pen, 2, 2, 36, 36, 0, 90); }, {30, 20}, {10, 20}},
        {"DrawPie rect", [](TCanvas40& c) { return c.Surface.DrawPie(&c.Pen, TGPRect{2, 2, 36, 36}, 0, 90); }, {30, 20}, {10, 20}},
        {"DrawPie rectF", [](TCanvas40& c) { return c.Surface.DrawPie(&c.Pen, TGPRectF{2, 2, 36, 36}, 0, 90); }, {30, 20}, {10, 20}},
        {"DrawPolygon I", [](TCanvas40& c) { return c.Surface.DrawPolygon(&c.Pen, Triangle, 3); }, {20, 2}, {10, 10}},
        {"DrawCurve I", [](TCanvas40& c) { return c.Surface.DrawCurve(&c.Pen, Line, 3); }, {20, 20}, {20, 5}},
        {"DrawCurve I tension", [](TCanvas40& c) { return c.Surface.DrawCurve(&c.Pen, Line, 3, 0.5f); }, {20, 20}, {20, 5}},
        {"DrawCurve segments", [](TCanvas40& c) { return c.Surface.DrawCurve(&c.Pen, LineF, 3, 1, 1, 0.5f); }, {30, 20}, {10, 20}},
        {"DrawCurve I segments", [](TCanvas40& c) { return c.Surface.DrawCurve(&c.Pen, Line, 3, 1, 1, 0.5f); }, {30, 20}, {10, 20}},
        {"DrawClosedCurve I", [](TCanvas40& c) { return c.Surface.DrawClosedCurve(&c.Pen, Square, 4); }, {5, 5}, {20, 20}},
        {"DrawClosedCurve tension", [](TCanvas40& c) { return c.Surface.DrawClosedCurve(&c.Pen, SquareF, 4, 0.5f); }, {5, 5}, {20, 20}},
        {"DrawClosedCurve I tension", [](TCanvas40& c) { return c.Surface.DrawClosedCurve(&c.Pen, Square, 4, 0.5f); }, {5, 5}, {20, 20}},
        {"FillRectangle I", [](TCanvas40& c) { return c.Surface.FillRectangle(&c.Brush, 10, 10, 20, 20); }, {20, 20}, {5, 5}},
        {"FillRectangle rect", [](TCanvas40& c) { return c.Surface.FillRectangle(&c.Brush, Box); }, {20, 20}, {5, 5}},
        {"FillRectangles I", [](TCanvas40& c) { return c.Surface.FillRectangles(&c.Brush, Boxes, 2); }, {20, 20}, {5, 5}},
        {"FillPolygon I", [](TCanvas40& c) { return c.Surface.FillPolygon(&c.Brush, Triangle, 3); }, {10, 10}, {35, 35}},
        {"FillEllipse I", [](TCanvas40& c) { return c.Surface.FillEllipse(&c.Brush, 2, 2, 36, 36); }, {20, 20}, {3, 3}},
        {"FillEllipse rect", [](TCanvas40& c) { return c.Surface.FillEllipse(&c.Brush, TGPRect{2, 2, 36, 36}); }, {20, 20}, {3, 3}},
        {"FillEllipse rectF", [](TCanvas40& c) { return c.Surface.FillEllipse(&c.Brush, TGPRectF{2, 2, 36, 36}); }, {20, 20}, {3, 3}},
        {"FillPie I", [](TCanvas40& c) { return c.Surface.FillPie(&c.Brush, 2, 2, 36, 36, 0, 90); }, {28, 28}, {12, 12}},
        {"FillPie rect", [](TCanvas40& c) { return c.Surface.FillPie(&c.Brush, TGPRect{2, 2, 36, 36}, 0, 90); }, {28, 28}, {12, 12}},
        {"FillPie rectF", [](TCanvas40& c) { return c.Surface.FillPie(&c.Brush, TGPRectF{2, 2, 36, 36}, 0, 90); }, {28, 28}, {12, 12}},
        {"FillClosedCurve I", [](TCanvas40& c) { return c.Surface.FillClosedCurve(&c.Brush, Square, 4); }, {20, 20}, {1, 1}},
        {"FillClosedCurve I mode", [](TCanvas40& c) { return c.Surface.FillClosedCurve(&c.Brush, Square, 4, FillModeWinding, 0.5f); }, {20, 20}, {1, 1}},
        {"DrawImage pointF", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, TGPPointF{15, 15}); }, {20, 20}, {10, 10}},
        {"DrawImage I", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, 15, 15); }, {20, 20}, {10, 10}},
        {"DrawImage point", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, TGPPoint{15, 15}); }, {20, 20}, {10, 10}},
        {"DrawImage I rect", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, 15, 15, 10, 10); }, {20, 20}, {10, 10}},
        {"DrawImage rect", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, TGPRect{15, 15, 10, 10}); }, {20, 20}, {10, 10}},
        {"DrawImage I points", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, Parallelogram, 3); }, {20, 20}, {10, 10}},
        {"DrawImage source part", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, 15.0f, 15.0f, 0.0f, 0.0f, 5.0f, 5.0f, UnitPixel); }, {17, 17}, {22, 22}},
        {"DrawImage I source part", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, 15, 15, 0, 0, 5, 5, UnitPixel); }, {17, 17}, {22, 22}},
        {"DrawImage rect source", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, TGPRect{15, 15, 10, 10}, 0, 0, 10, 10, UnitPixel); }, {20, 20}, {10, 10}},
        {"DrawImage points source", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, ParallelogramF, 3, 0.0f, 0.0f, 10.0f, 10.0f, UnitPixel); }, {20, 20}, {10, 10}},
        {"DrawImage I points source", [](TCanvas40& c) { return c.Surface.DrawImage(&c.Picture, Parallelogram, 3, 0, 0, 10, 10, UnitPixel); }, {20, 20}, {10, 10}},
        {"DrawString rect", [](TCanvas40& c) {
             // The size is given in pixels, so the text height does not depend on the bitmap's
             // resolution. Which pixels the glyphs cover depends on the font rendering, hence the
             // check for some ink anywhere; the far corner (39, 39) lies below a single line of 14
             // pixel text.
             TGPFont font("Liberation Sans", 14, FontStyleRegular, UnitPixel);
             return c.Surface.DrawString("Dam", 3, &font, TGPRectF{0, 0, 40, 40}, nullptr, &c.Brush);
         }, {-1, -1}, {39, 39}},
        {"DrawString origin", [](TCanvas40& c) {
             TGPFont font("Liberation Sans", 14, FontStyleRegular, UnitPixel);
             return c.Surface.DrawString("Dam", 3, &font, TGPPointF{0, 0}, nullptr, &c.Brush);
         }, {-1, -1}, {39, 39}},
        // Clips set in Integer and region-handle forms, then the whole surface filled.
        {"SetClip I rect", [](TCanvas40& c) {
             // The status of the clip call is not looked at here; the pixels show its effect. The
             // clip spans 10 to 30 on both axes, so filling the whole surface inks (15, 15) and
             // leaves (5, 5) white.
             c.Surface.SetClip(Box);
             return c.Surface.FillRectangle(&c.Brush, 0, 0, 40, 40);
         }, {15, 15}, {5, 5}},
        {"SetClip region handle", [](TCanvas40& c) {
             // The last two arguments are the right and bottom edges, not a size, so this is the
             // same area as Box.
             TRegion* handle = CreateRectRgn(10, 10, 30, 30);
             // Kept aside because this row tests the clip call: its status has to be returned
             // after the handle is deleted and the fill is done.
             Status status = c.Surface.SetClip(handle);
             // The handle is deleted before the fill on purpose of the check: the clip has to go
             // on working once the region it was set from no longer exists.
             DeleteObject(handle);
             c.Surface.FillRectangle(&c.Brush, 0, 0, 40, 40);
             return status;
         }, {15, 15}, {5, 5}},
        {"IntersectClip I", [](TCanvas40& c) {
             // A new surface has no clip of its own, so the intersection is Box itself.
             c.Surface.IntersectClip(Box);
             return c.Surface.FillRectangle(&c.Brush, 0, 0, 40, 40);
         }, {15, 15}, {5, 5}},
        {"ExcludeClip I", [](TCanvas40& c) {
             // The reverse of the rows above: the fill goes everywhere except into Box, so the two
             // probes change places.
             c.Surface.ExcludeClip(Box);
             return c.Surface.FillRectangle(&c.Brush, 0, 0, 40, 40);
         }, {5, 5}, {15, 15}},
        {"TranslateClip I", [](TCanvas40& c) {
             // The clip of 0 to 10 is moved to 20 to 30 on both axes. The clean probe (5, 5) lies
             // in the old position, so a translation without effect would ink it and fail the row.
             c.Surface.SetClip(TGPRect{0, 0, 10, 10});
             c.Surface.TranslateClip(20, 20);
             return c.Surface.FillRectangle(&c.Brush, 0, 0, 40, 40);
         }, {25, 25}, {5, 5}},
    };
    CheckDrawings(drawings);
    // Two destination points are refused without drawing, and the refusal is kept.
    TCanvas40 c;
    // The array holds three points but the count passed is 2, and a picture's destination needs
    // three corners to define a parallelogram. The canvas is new, so any ink on it could come from
    // this call alone.
    EXPECT_EQ(c.Surface.DrawImage(&c.Picture, Parallelogram, 2), InvalidParameter);
    EXPECT_EQ(c.Surface.GetLastStatus(), InvalidParameter);
    EXPECT_FALSE(c.AnyInk());
}

// Covers the calls that return values: transformed points, clip bounds, hit tests and containers.
// They share one canvas, and the steps from the clip onwards build on the state set before them.
TEST(GxGDIPlusWrapper, TheSurfaceAnswersInIntegersAndRecords)
{
    TCanvas40 c;
    // Integer points are transformed as the Single ones are.
    TGPPoint moved[1] = {{1, 2}};
    TGPPointF movedF[1] = {{1, 2}};
    // With this shift (1, 2) in world coordinates becomes (11, 22) on the device. The test asks
    // that the Integer and Single forms agree with each other.
    c.Surface.TranslateTransform(10, 20);
    EXPECT_EQ(c.Surface.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, moved, 1), Ok);
    EXPECT_EQ(c.Surface.TransformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, movedF, 1), Ok);
    EXPECT_EQ(moved[0].X, movedF[0].X);
    EXPECT_EQ(moved[0].Y, movedF[0].Y);
    // Back to the identity, so that world coordinates and device pixels coincide for the clip and
    // the hit tests that follow.
    c.Surface.ResetTransform();
    // Four different numbers, so a bounds record with its fields swapped would show. The clip
    // covers x from 5 to 12 and y from 6 to 14.
    c.Surface.SetClip(TGPRect{5, 6, 7, 8});
    TGPRect bounds;
    EXPECT_EQ(c.Surface.GetClipBounds(bounds), Ok);
    EXPECT_EQ(bounds.X, 5);
    EXPECT_EQ(bounds.Height, 8);
    // The visible bounds are the clip cut to the surface. The clip lies entirely within the 40 x
    // 40 bitmap, so its width remains 7.
    EXPECT_EQ(c.Surface.GetVisibleClipBounds(bounds), Ok);
    EXPECT_EQ(bounds.Width, 7);
    struct Case {
        const char* name;
        bool visible, expected;
    };
    // The answers are computed while the table is built, under the clip set above. A rectangle
    // counts as visible when part of it is: 0, 0, 6, 7 overlaps the clip in just the one pixel at
    // (5, 6). The one at (30, 30) is on the surface but outside the clip.
    const Case cases[] = {
        {"point I in", c.Surface.IsVisible(6, 7), true},
        {"point I out", c.Surface.IsVisible(1, 1), false},
        {"point", c.Surface.IsVisible(TGPPoint{6, 7}), true},
        {"pointF", c.Surface.IsVisible(TGPPointF{1, 1}), false},
        {"rect I", c.Surface.IsVisible(0, 0, 6, 7), true},
        {"rect I out", c.Surface.IsVisible(30, 30, 2, 2), false},
        {"rect", c.Surface.IsVisible(TGPRect{0, 0, 6, 7}), true},
        {"rectF", c.Surface.IsVisible(TGPRectF{30, 30, 2, 2}), false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.visible, k.expected) << k.name;
    // The call returns the container's state instead of a status, so success is read through
    // GetLastStatus. The state has to be passed to EndContainer, which ends that container and
    // restores the surface.
    const Cardinal state = c.Surface.BeginContainer(TGPRect{0, 0, 20, 20}, TGPRect{0, 0, 10, 10}, UnitPixel);
    EXPECT_EQ(c.Surface.GetLastStatus(), Ok);
    EXPECT_EQ(c.Surface.EndContainer(state), Ok);
}

// Path figures are checked by their bounds and regions by hit tests; the region then goes out to a
// handle and back.
TEST(GxGDIPlusWrapper, PathsAndRegionsInIntegersRecordsAndRegionHandles)
{
    // Each row adds one figure to an empty path; its bounds tell the figure was added.
    struct Figure {
        const char* name;
        std::function<Status(TGPGraphicsPath&)> add;
        // A negative X marks the text rows, whose exact extent depends on the font.
        TGPRect bounds;
    };
    // Declared before the table because the text rows capture it by reference; it has to live
    // until the loop below has run them.
    TGPFontFamily family("Liberation Sans");
    // Bounds are those of the curve, not of its control points. For the first bezier y is 30t(1 -
    // t), at most 7.5, so the row expects 8, and a height of 10 would fail. The quarter arc runs
    // from (20, 10) to (10, 20); the pie adds the centre (10, 10), which leaves the same bounds. A
    // curve with offset 1 and one segment spans x from 20 to 38.
    const Figure figures[] = {
        {"line points", [](TGPGraphicsPath& p) { return p.AddLine(TGPPoint{2, 3}, TGPPoint{12, 13}); }, {2, 3, 10, 10}},
        {"arc I", [](TGPGraphicsPath& p) { return p.AddArc(0, 0, 20, 20, 0, 90); }, {10, 10, 10, 10}},
        {"bezier I", [](TGPGraphicsPath& p) { return p.AddBezier(0, 0, 0, 10, 10, 10, 10, 0); }, {0, 0, 10, 8}},
        {"bezier points", [](TGPGraphicsPath& p) { return p.AddBezier(Bezier[0], Bezier[1], Bezier[2], Bezier[3]); }, {2, 20, 36, 0}},
        {"beziers I", [](TGPGraphicsPath& p) { return p.AddBeziers(Bezier, 4); }, {2, 20, 36, 0}},
        {"curve I", [](TGPGraphicsPath& p) { return p.AddCurve(Line, 3); }, {2, 20, 36, 0}},
        {"curve I tension", [](TGPGraphicsPath& p) { return p.AddCurve(Line, 3, 0.5f); }, {2, 20, 36, 0}},
        {"curve I segments", [](TGPGraphicsPath& p) { return p.AddCurve(Line, 3, 1, 1, 0.5f); }, {20, 20, 18, 0}},
        {"closed curve I", [](TGPGraphicsPath& p) { return p.AddClosedCurve(Square, 4); }, {5, 5, 30, 30}},
        {"closed curve I tension", [](TGPGraphicsPath& p) { return p.AddClosedCurve(Square, 4, 0); }, {5, 5, 30, 30}},
        {"rectangles I", [](TGPGraphicsPath& p) { return p.AddRectangles(Boxes, 2); }, {0, 0, 30, 30}},
        {"ellipse I", [](TGPGraphicsPath& p) { return p.AddEllipse(1, 2, 10, 20); }, {1, 2, 10, 20}},
        {"pie I", [](TGPGraphicsPath& p) { return p.AddPie(0, 0, 20, 20, 0, 90); }, {10, 10, 10, 10}},
        {"pie rect", [](TGPGraphicsPath& p) { return p.AddPie(TGPRect{0, 0, 20, 20}, 0, 90); }, {10, 10, 10, 10}},
        {"pie rectF", [](TGPGraphicsPath& p) { return p.AddPie(TGPRectF{0, 0, 20, 20}, 0, 90); }, {10, 10, 10, 10}},
        {"string rect", [&](TGPGraphicsPath& p) { return p.AddString("Dam", 3, &family, 0, 20, TGPRect{5, 5, 100, 40}, nullptr); }, {-1, -1, -1, -1}},
        {"string point", [&](TGPGraphicsPath& p) { return p.AddString("Dam", 3, &family, 0, 20, TGPPoint{5, 5}, nullptr); }, {-1, -1, -1, -1}},
    };
    for (const Figure& f : figures) {
        TGPGraphicsPath path;
        EXPECT_EQ(f.add(path), Ok) << f.name;
        TGPRect bounds;
        EXPECT_EQ(path.GetBounds(bounds), Ok) << f.name;
        if (f.bounds.X < 0) {
            // Text is placed at x = 5 and is 20 units high, so three letters must start no further
            // left than that and be more than 20 wide. Nothing more precise holds across font
            // versions.
            EXPECT_GE(bounds.X, 5) << f.name;
            EXPECT_GT(bounds.Width, 20) << f.name;
            continue;
        }
        // One unit of tolerance, since the Integer bounds are derived from Single coordinates: a
        // height of 7.5 may arrive as 7 or 8.
        EXPECT_NEAR(bounds.X, f.bounds.X, 1) << f.name;
        EXPECT_NEAR(bounds.Y, f.bounds.Y, 1) << f.name;
        EXPECT_NEAR(bounds.Width, f.bounds.Width, 1) << f.name;
        EXPECT_NEAR(bounds.Height, f.bounds.Height, 1) << f.name;
    }
    TGPGraphicsPath box;
    box.AddRectangle(Box);
    // Four wide, so the outline along the left edge at x = 10 covers x from 8 to 12. The point
    // (10, 15) is on it, while (20, 20), in the middle of the box, is 10 away from each edge.
    TGPPen wide(Ink, 4);
    EXPECT_TRUE(box.IsVisible(TGPPoint{15, 15}));
    EXPECT_TRUE(box.IsOutlineVisible(TGPPoint{10, 15}, &wide));
    EXPECT_FALSE(box.IsOutlineVisible(TGPPointF{20, 20}, &wide));

    // A region combined with Integer rectangles, and through a region handle both ways.
    TGPRegion region(TGPRect{0, 0, 20, 20});
    EXPECT_EQ(region.Exclude(TGPRect{0, 0, 10, 20}), Ok);
    EXPECT_EQ(region.Union(TGPRect{30, 0, 5, 5}), Ok);
    EXPECT_FALSE(region.IsVisible(5, 5));
    EXPECT_TRUE(region.IsVisible(TGPPoint{15, 5}));
    EXPECT_TRUE(region.IsVisible(TGPPointF{31, 1}));
    EXPECT_TRUE(region.IsVisible(12, 2, 2, 2));
    EXPECT_FALSE(region.IsVisible(TGPRect{0, 0, 5, 5}));
    EXPECT_TRUE(region.IsVisible(12.0f, 2.0f, 2.0f, 2.0f));
    TCanvas40 c;
    TGPRect bounds;
    EXPECT_EQ(region.GetBounds(bounds, &c.Surface), NotImplemented);   // not in libgdiplus
    EXPECT_EQ(region.GetLastStatus(), NotImplemented);
    TGPMatrix identity;
    // The count sizes the buffer for the scans. It has to be positive before the conversion to
    // size_t, hence the ASSERT after it.
    Integer count = region.GetRegionScansCount(&identity);
    ASSERT_GT(count, 0);
    std::vector<TGPRect> scans(static_cast<size_t>(count));
    EXPECT_EQ(region.GetRegionScans(&identity, scans.data(), count), Ok);
    // The first scan belongs to the larger piece, which begins at x = 10 where the excluded left
    // half ends.
    EXPECT_EQ(scans[0].X, 10);
    // The caller owns the returned handle and deletes it below. The second point probed is in the
    // excluded half, so a handle that held just the original square would fail.
    HRGN handle = region.GetHRGN(&c.Surface);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(PtInRegion(handle, 15, 5));
    EXPECT_FALSE(PtInRegion(handle, 5, 5));
    TGPRegion fromHandle(handle, 0, 0);
    std::unique_ptr<TGPRegion> fromHRGN = TGPRegion::FromHRGN(handle);
    // Deleted before the two new regions are used, so both must have taken their own copy of the
    // area when they were made.
    DeleteObject(handle);
    ASSERT_NE(fromHRGN, nullptr);
    for (TGPRegion* r : {&fromHandle, fromHRGN.get()}) {
        // The comparison needs a surface. Equality with the source region covers the whole round
        // trip through the handle, both through the constructor and through the factory.
        EXPECT_TRUE(r->IsEqual(&region, &c.Surface));
        EXPECT_EQ(r->GetLastStatus(), Ok);
    }
    // The factory answers a null handle with a null pointer, not with a region object holding an
    // error, so callers have to test the pointer.
    EXPECT_EQ(TGPRegion::FromHRGN(nullptr), nullptr);
    // A region constructed without arguments is infinite. No handle can describe an unbounded
    // area, so the null result here means infinite and is not a failure to convert.
    TGPRegion infinite;
    EXPECT_EQ(infinite.GetHRGN(&c.Surface), nullptr);
}

TEST(GxGDIPlusWrapper, BrushesWithIntegerGeometryImageAttributesTransformsPathsAndBlends)
{
    // Texture brushes made every way paint the picture.
    TCanvas40 picture;
    TGPImageAttributes attributes;
    // The brush covers the whole canvas with a picture that is all ink, so there is no white pixel
    // to name and the last column just repeats the probe. That is why the loop below does its own
    // checks instead of calling CheckDrawings. Rows with a tile mode probe (20, 20), well beyond
    // the first 5 x 5 tile; rows with attributes name no tile mode and probe (2, 2), inside it.
    const std::vector<TDrawing> textures = {
        {"texture rectF", [](TCanvas40& c) { TGPTextureBrush t(&c.Picture, WrapModeTile, TGPRectF{0, 0, 5, 5}); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {20, 20}, {20, 20}},
        {"texture coordinates", [](TCanvas40& c) { TGPTextureBrush t(&c.Picture, WrapModeTile, 0.0f, 0.0f, 5.0f, 5.0f); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {20, 20}, {20, 20}},
        {"texture rect", [](TCanvas40& c) { TGPTextureBrush t(&c.Picture, WrapModeTile, TGPRect{0, 0, 5, 5}); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {20, 20}, {20, 20}},
        {"texture I", [](TCanvas40& c) { TGPTextureBrush t(&c.Picture, WrapModeTile, 0, 0, 5, 5); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {20, 20}, {20, 20}},
        {"texture attributes", [&](TCanvas40& c) { TGPTextureBrush t(&c.Picture, TGPRectF{0, 0, 5, 5}, &attributes); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {2, 2}, {2, 2}},
        {"texture I attributes", [&](TCanvas40& c) { TGPTextureBrush t(&c.Picture, TGPRect{0, 0, 5, 5}, &attributes); return c.Surface.FillRectangle(&t, 0, 0, 40, 40); }, {2, 2}, {2, 2}},
    };
    for (const TDrawing& d : textures) {
        TCanvas40 c;
        EXPECT_EQ(d.draw(c), Ok) << d.name;
        EXPECT_EQ(c.At(d.inked.X, d.inked.Y), Ink) << d.name;
    }
    // Transforms of texture and path-gradient brushes: each call answers Ok and moves the matrix.
    TGPTextureBrush texture(&picture.Picture);
    TGPPointF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TGPPathGradientBrush gradient(square, 4);
    TGPMatrix twice(2, 0, 0, 2, 0, 0);
    // One row: a call on a shared brush, a way to read that brush's matrix back, and the six
    // elements expected in the order m11, m12, m21, m22, dx, dy.
    struct Transform {
        const char* name;
        std::function<Status()> apply;
        std::function<Status(TGPMatrix&)> get;
        TMatrixArray expected;
    };
    // The order of the rows matters, as each brush keeps its matrix. The texture goes from the
    // identity to a scale of 2, and scaling by (1, 3) on top of that gives 2 and 6. Later rows
    // reset first. A turn by 90 degrees is cos, sin, -sin, cos, which is 0, 1, -1, 0.
    const Transform transforms[] = {
        {"texture multiply", [&] { return texture.MultiplyTransform(&twice); }, [&](TGPMatrix& m) { return texture.GetTransform(&m); }, {2, 0, 0, 2, 0, 0}},
        {"texture scale", [&] { return texture.ScaleTransform(1, 3); }, [&](TGPMatrix& m) { return texture.GetTransform(&m); }, {2, 0, 0, 6, 0, 0}},
        {"texture rotate", [&] { texture.ResetTransform(); return texture.RotateTransform(90); }, [&](TGPMatrix& m) { return texture.GetTransform(&m); }, {0, 1, -1, 0, 0, 0}},
        {"gradient translate", [&] { return gradient.TranslateTransform(4, 5); }, [&](TGPMatrix& m) { return gradient.GetTransform(&m); }, {1, 0, 0, 1, 4, 5}},
        {"gradient scale", [&] { gradient.ResetTransform(); return gradient.ScaleTransform(2, 3); }, [&](TGPMatrix& m) { return gradient.GetTransform(&m); }, {2, 0, 0, 3, 0, 0}},
        {"gradient rotate", [&] { gradient.ResetTransform(); return gradient.RotateTransform(90); }, [&](TGPMatrix& m) { return gradient.GetTransform(&m); }, {0, 1, -1, 0, 0, 0}},
    };
    for (const Transform& t : transforms) {
        EXPECT_EQ(t.apply(), Ok) << t.name;
        TGPMatrix m;
        EXPECT_EQ(t.get(m), Ok) << t.name;
        TMatrixArray e;
        m.GetElements(e);
        // A tolerance is needed for the rotations, because the cosine of 90 degrees computed in
        // floating point need not be exactly zero.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], t.expected[i], 1e-5) << t.name << " " << i;
    }
    // Linear gradients from an Integer rectangle with an angle, and their Integer rectangle.
    TGPLinearGradientBrush linear(TGPRect{2, 3, 20, 10}, Ink, White, 45, false);
    EXPECT_EQ(linear.GetLastStatus(), Ok);
    TGPRect rect;
    // The rectangle comes back as it was passed in; the 45 degree angle does not turn or enlarge
    // it.
    EXPECT_EQ(linear.GetRectangle(rect), Ok);
    EXPECT_EQ(rect.X, 2);
    EXPECT_EQ(rect.Width, 20);
    // The path gradient's centre and rectangle in Integers, its gamma, blend and outline.
    EXPECT_EQ(gradient.SetCenterPoint(TGPPoint{3, 4}), Ok);
    TGPPoint centre;
    EXPECT_EQ(gradient.GetCenterPoint(centre), Ok);
    EXPECT_EQ(centre.X, 3);
    EXPECT_EQ(centre.Y, 4);
    // The same record still held a width of 20 from the linear brush, so reading 10, the side of
    // the gradient's square, shows that it was filled again.
    EXPECT_EQ(gradient.GetRectangle(rect), Ok);
    EXPECT_EQ(rect.Width, 10);
    EXPECT_EQ(gradient.SetGammaCorrection(true), Ok);
    EXPECT_TRUE(gradient.GetGammaCorrection());
    // Blend positions have to begin at 0 and end at 1, and both arrays must have as many elements
    // as the count passed.
    const Single factors[3] = {0, 0.5f, 1}, positions[3] = {0, 0.5f, 1};
    EXPECT_EQ(gradient.SetBlend(factors, positions, 3), Ok);
    EXPECT_EQ(gradient.GetBlendCount(), 3);
    // Zeroed first, so the middle factor of 0.5 can come from nowhere but GetBlend.
    Single readFactors[3] = {}, readPositions[3] = {};
    EXPECT_EQ(gradient.GetBlend(readFactors, readPositions, 3), Ok);
    EXPECT_EQ(readFactors[1], 0.5f);
    // A null path is refused as a bad argument, ahead of the answer that the operation is not
    // available, which a real path gets below.
    EXPECT_EQ(gradient.GetGraphicsPath(nullptr), InvalidParameter);
    EXPECT_EQ(gradient.SetGraphicsPath(nullptr), InvalidParameter);
    gradient.GetLastStatus();
    TGPGraphicsPath outline;
    EXPECT_EQ(gradient.GetGraphicsPath(&outline), NotImplemented);   // libgdiplus answers so
    EXPECT_EQ(gradient.SetGraphicsPath(&outline), NotImplemented);
}

TEST(GxGDIPlusWrapper, ImagesAndImageAttributesWithTheirRemainingMethods)
{
    // Parts of a bitmap copied by a rectangle record, Integer or Single.
    TCanvas40 c;
    // Inks x and y from 10 to 15. In a copy that starts at (10, 10), pixel (2, 2) is the source's
    // (12, 12) and inked, and (6, 6) is the source's (16, 16) and white.
    c.Surface.FillRectangle(&c.Brush, 10, 10, 5, 5);
    std::unique_ptr<TGPBitmap> parts[2] = {c.Bitmap.Clone(TGPRect{10, 10, 8, 8}, PixelFormat32bppARGB),
                                           c.Bitmap.Clone(TGPRectF{10, 10, 8, 8}, PixelFormat32bppARGB)};
    for (const std::unique_ptr<TGPBitmap>& part : parts) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetWidth(), 8u);
        // Zero is neither of the two expected colours, so a GetPixel that wrote nothing would fail
        // the comparisons.
        ARGB inked = 0, clean = 0;
        part->GetPixel(2, 2, inked);
        part->GetPixel(6, 6, clean);
        EXPECT_EQ(inked, Ink);
        EXPECT_EQ(clean, White);
    }
    // Created in memory and not loaded from a file, so it carries no property items.
    TGPBitmap bitmap(4, 4);
    Cardinal size = 0, count = 0;
    EXPECT_EQ(bitmap.GetPropertySize(size, count), Ok);
    EXPECT_EQ(count, 0u);
    // No property items: an empty buffer is all there is to read.
    PropertyItem none{};
    EXPECT_NE(bitmap.GetAllPropertyItems(0, 0, &none), Ok);
    bitmap.GetLastStatus();
    // A bitmap from a device-independent bitmap record: libgdiplus has no such entry.
    TGPBitmap dib(static_cast<const BITMAPINFO*>(nullptr), nullptr);
    EXPECT_EQ(dib.GetLastStatus(), NotImplemented);
    // The factory returns an object even when it fails, and the error is kept inside it. The
    // pointer is therefore used without a test, unlike that of TGPRegion::FromHRGN for a null
    // handle.
    EXPECT_EQ(TGPBitmap::FromBITMAPINFO(nullptr, nullptr)->GetLastStatus(), NotImplemented);
    const HINSTANCE program = 0;   // the program itself, as a variable: a literal 0 would be a null stream
    // No resource has this name. The object is still constructed, with an error status and a null
    // native handle, and the factory below behaves the same way.
    TGPBitmap resource(program, "NOSUCHBITMAP");
    EXPECT_NE(resource.GetLastStatus(), Ok);
    EXPECT_EQ(resource.Native(), nullptr);
    EXPECT_EQ(TGPBitmap::FromResource(HINSTANCE(0), "NOSUCHBITMAP")->Native(), nullptr);
    TGPImageAttributes attributes;
    // A profile file that does not exist is refused; clearing needs none.
    EXPECT_NE(attributes.SetOutputChannelColorProfile("no such profile.icc"), Ok);
    EXPECT_EQ(attributes.ClearOutputChannelColorProfile(), Ok);
    attributes.GetLastStatus();
    // ColorPalette ends in an array declared with one entry. The member after it supplies the room
    // for the second colour, so the count of 2 in the initialiser matches the memory that follows.
    struct {
        ColorPalette palette;
        ARGB more[1];
    } palette{{0, 2, {0xFF000000}}, {0xFFFFFFFF}};
    EXPECT_EQ(attributes.GetAdjustedPalette(&palette.palette, ColorAdjustTypeBitmap), NotImplemented);
}

namespace {
// One row of a call table. Unlike a drawing row it gets no canvas: the callback captures the
// objects it works on, and these are shared by the rows of a table.
struct TCall {
    const char* name;
    std::function<Status()> call;
    Status expected;
};
// A getter's value as a status: Ok when it is the expected one.
template <class T>
Status Is(T value, T expected)
{
    return value == expected ? Ok : GenericError;
}
// Runs the rows strictly in table order, and many depend on it: a setter's effect is read by a
// later row. Inserting or moving a row can change what the following ones see.
void CheckCalls(const char* family, const std::vector<TCall>& calls)
{
    for (const TCall& c : calls) EXPECT_EQ(c.call(), c.expected) << family << ": " << c.name;
}
}  // namespace

TEST(GxGDIPlusWrapper, EveryMethodOfTheGeometryFamiliesAnswers)
{
    TGPMatrix m;
    TGPMatrix shift(1, 0, 0, 1, 3, 4);
    TGPPointF vector[1] = {{1, 0}};
    TGPPoint vectorI[1] = {{1, 0}};
    // After Reset the matrix takes up the shift by (3, 4) and then a scale of 2; a shear by zero
    // changes nothing. Vectors ignore the translation, so (1, 0) becomes (2, 0); with the shift
    // counted, X would be larger.
    CheckCalls("matrix", {
        {"SetElements", [&] { return m.SetElements(1, 0, 0, 1, 3, 4); }, Ok},
        {"OffsetX", [&] { return Is(m.OffsetX(), 3.0f); }, Ok},
        {"OffsetY", [&] { return Is(m.OffsetY(), 4.0f); }, Ok},
        {"IsIdentity", [&] { return Is(m.IsIdentity(), false); }, Ok},
        {"Reset", [&] { return m.Reset(); }, Ok},
        {"IsIdentity after Reset", [&] { return Is(m.IsIdentity(), true); }, Ok},
        {"Multiply", [&] { return m.Multiply(&shift); }, Ok},
        {"Scale", [&] { return m.Scale(2, 2); }, Ok},
        {"Shear", [&] { return m.Shear(0, 0); }, Ok},
        {"IsInvertible", [&] { return Is(m.IsInvertible(), true); }, Ok},
        {"TransformVectors", [&] { m.TransformVectors(vector, 1); return Is(vector[0].X, 2.0f); }, Ok},
        {"TransformVectors I", [&] { m.TransformVectors(vectorI, 1); return Is(vectorI[0].X, 2); }, Ok},
    });
    TGPGraphicsPath path;
    TGPPointF last;
    std::uint8_t types[8];
    TGPPointF points[8];
    TGPPoint pointsI[8];
    // Warp takes its four corners as upper left, upper right, lower left, lower right. These match
    // the source rectangle 0, 0, 20, 20, so the warp maps the path onto itself.
    TGPPointF corners[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    TGPPen pen(Ink, 2);
    // The rectangle adds the points (0, 0), (10, 0), (10, 10), (0, 10), so the last point has Y =
    // 10 and index 2 is (10, 10). Reversed, the path begins at (0, 10). The shift then moves the
    // left edge from 0 to 3. Rows that read points must come before Flatten, Widen and Warp, which
    // may replace them.
    CheckCalls("path", {
        {"AddRectangle", [&] { return path.AddRectangle(TGPRectF{0, 0, 10, 10}); }, Ok},
        {"GetLastPoint", [&] { path.GetLastPoint(last); return Is(last.Y, 10.0f); }, Ok},
        {"GetPathTypes", [&] { return path.GetPathTypes(types, 4); }, Ok},
        {"GetPathPoints", [&] { path.GetPathPoints(points, 4); return Is(points[2].X, 10.0f); }, Ok},
        {"GetPathPoints I", [&] { path.GetPathPoints(pointsI, 4); return Is(pointsI[2].Y, 10); }, Ok},
        {"SetMarker", [&] { return path.SetMarker(); }, Ok},
        {"ClearMarkers", [&] { return path.ClearMarkers(); }, Ok},
        {"Reverse", [&] { path.Reverse(); path.GetPathPoints(points, 4); return Is(points[0].Y, 10.0f); }, Ok},
        {"CloseAllFigures", [&] { return path.CloseAllFigures(); }, Ok},
        {"SetFillMode", [&] { path.SetFillMode(FillModeWinding); return Is(path.GetFillMode(), FillModeWinding); }, Ok},
        {"Transform", [&] { path.Transform(&shift); TGPRectF b; path.GetBounds(b); return Is(b.X, 3.0f); }, Ok},
        {"Flatten", [&] { return path.Flatten(); }, Ok},
        {"Widen", [&] { return path.Widen(&pen); }, Ok},
        {"Outline", [&] { return path.Outline(); }, NotImplemented},   // not in libgdiplus
        {"Warp", [&] { return path.Warp(corners, 4, TGPRectF{0, 0, 20, 20}); }, Ok},
        {"Reset", [&] { path.Reset(); return Is(path.GetPointCount(), 0); }, Ok},
    });
    // Reads and discards the status kept on the path, which includes the refused Outline.
    path.GetLastStatus();
    TGPRegion region(TGPRectF{0, 0, 10, 10});
    TGPRegion other(TGPRectF{5, 0, 10, 10});
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{0, 0, 4, 4});
    TCanvas40 c;
    // Cutting to width 8 drops (9, 5). The other region covers x from 5 to 15, so the exclusive or
    // removes the overlap from 5 to 8, where (6, 5) lies. MakeInfinite must come directly before
    // the last row: an infinite region cut by the square is the square itself, and so contains (2,
    // 2).
    CheckCalls("region", {
        {"Intersect", [&] { region.Intersect(TGPRectF{0, 0, 8, 10}); return Is(region.IsVisible(9, 5), false); }, Ok},
        {"Xor_", [&] { region.Xor_(&other); return Is(region.IsVisible(6, 5), false); }, Ok},
        {"Complement", [&] { return region.Complement(&square); }, Ok},
        {"Transform", [&] { return region.Transform(&shift); }, Ok},
        {"MakeEmpty", [&] { region.MakeEmpty(); return Is(region.IsEmpty(&c.Surface), true); }, Ok},
        {"MakeInfinite", [&] { region.MakeInfinite(); return Is(region.IsInfinite(&c.Surface), true); }, Ok},
        {"Intersect with a path", [&] { region.Intersect(&square); return Is(region.IsVisible(2, 2), true); }, Ok},
    });
}

TEST(GxGDIPlusWrapper, EveryMethodOfThePenBrushAndCapFamiliesAnswers)
{
    // The published cap numbers.
    constexpr Integer LineCapSquare = 1, LineCapRound = 2, DashCapRound = 2;
    TGPPen pen(Ink, 2);
    // An empty cap that serves as the receiver for GetCustomStartCap below.
    TGPCustomLineCap cap;
    TGPGraphicsPath arrow;
    // An arrow head with its tip at the origin and its two arms reaching back to y = -2.
    const TGPPointF head[3] = {{-2, -2}, {0, 0}, {2, -2}};
    arrow.AddLines(head, 3);
    // The first argument is the path to fill and the second the one to stroke. The head is an open
    // figure, so it is passed for stroking.
    TGPCustomLineCap start(nullptr, &arrow);
    // Dash lengths count in pen widths: two drawn, one skipped. The compound array rises from 0 to
    // 1 across the pen's width and makes two parallel lines, from 0 to a quarter and from three
    // quarters to 1, with a gap between them.
    const Single dashes[2] = {2, 1}, compound[4] = {0, 0.25f, 0.75f, 1};
    Single read[4] = {};
    TGPSolidBrush solid(Ink);
    // The counts and values read back are those set a row or more earlier, so each getter has to
    // stay after its setter.
    CheckCalls("pen", {
        {"SetStartCap", [&] { pen.SetStartCap(LineCapRound); return Is(pen.GetStartCap(), LineCapRound); }, Ok},
        {"SetEndCap", [&] { pen.SetEndCap(LineCapSquare); return Is(pen.GetEndCap(), LineCapSquare); }, Ok},
        {"SetDashCap", [&] { pen.SetDashCap(DashCapRound); return Is(pen.GetDashCap(), DashCapRound); }, Ok},
        {"SetDashOffset", [&] { pen.SetDashOffset(1.5f); return Is(pen.GetDashOffset(), 1.5f); }, Ok},
        {"SetDashPattern", [&] { return pen.SetDashPattern(dashes, 2); }, Ok},
        {"GetDashPatternCount", [&] { return Is(pen.GetDashPatternCount(), 2); }, Ok},
        {"GetDashPattern", [&] { pen.GetDashPattern(read, 2); return Is(read[0], 2.0f); }, Ok},
        {"SetCompoundArray", [&] { return pen.SetCompoundArray(compound, 4); }, Ok},
        {"GetCompoundArrayCount", [&] { return Is(pen.GetCompoundArrayCount(), 4); }, Ok},
        {"SetCustomStartCap", [&] { return pen.SetCustomStartCap(&start); }, Ok},
        {"GetCustomStartCap", [&] { return pen.GetCustomStartCap(&cap); }, Ok},
        {"GetPenType", [&] { return Is(pen.GetPenType(), 0); }, Ok},
        {"SetBrush", [&] { return pen.SetBrush(&solid); }, Ok},
    });
    // A second cap, so the changes made here do not touch the one already handed to the pen.
    TGPCustomLineCap line(nullptr, &arrow);
    CheckCalls("custom cap", {
        {"SetStrokeCap", [&] { return line.SetStrokeCap(LineCapRound); }, Ok},
        {"SetStrokeJoin", [&] { line.SetStrokeJoin(LineJoinRound); return Is(line.GetStrokeJoin(), LineJoinRound); }, Ok},
        {"SetBaseCap", [&] { line.SetBaseCap(LineCapRound); return Is(line.GetBaseCap(), LineCapRound); }, Ok},
        {"SetBaseInset", [&] { line.SetBaseInset(2); return Is(line.GetBaseInset(), 2.0f); }, Ok},
        {"SetWidthScale", [&] { line.SetWidthScale(3); return Is(line.GetWidthScale(), 3.0f); }, Ok},
    });
    TGPHatchBrush hatch(HatchStyleCross, Ink, White);
    ARGB fore = 0, back = 0;
    CheckCalls("hatch brush", {
        {"GetHatchStyle", [&] { return Is(hatch.GetHatchStyle(), HatchStyleCross); }, Ok},
        {"GetForegroundColor", [&] { hatch.GetForegroundColor(fore); return Is(fore, Ink); }, Ok},
        {"GetBackgroundColor", [&] { hatch.GetBackgroundColor(back); return Is(back, White); }, Ok},
    });
    TCanvas40 c;
    TGPTextureBrush texture(&c.Picture);
    // The width of 10 identifies the brush's image as the canvas's small picture and not its 40 x
    // 40 bitmap.
    CheckCalls("texture brush", {
        {"SetWrapMode", [&] { texture.SetWrapMode(WrapModeClamp); return Is(texture.GetWrapMode(), WrapModeClamp); }, Ok},
        {"GetImage", [&] { return Is(texture.GetImage()->GetWidth(), 10u); }, Ok},
    });
    TGPLinearGradientBrush linear(TGPRectF{0, 0, 10, 10}, Ink, White, LinearGradientModeHorizontal);
    // A bell shape is described by many blend points, so a count above 1 shows that it replaced
    // the single default.
    CheckCalls("linear gradient", {
        {"SetWrapMode", [&] { linear.SetWrapMode(WrapModeTileFlipX); return Is(linear.GetWrapMode(), WrapModeTileFlipX); }, Ok},
        {"SetBlendBellShape", [&] { linear.SetBlendBellShape(0.5f); return Is(linear.GetBlendCount() > 1, true); }, Ok},
        {"SetBlendTriangularShape", [&] { return linear.SetBlendTriangularShape(0.5f); }, Ok},
    });
    TGPPointF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TGPPathGradientBrush gradient(square, 4);
    Single sx = 0, sy = 0;
    // The two focus scales differ, so checking y against 0.25 also catches a getter that returns
    // them in the wrong order.
    CheckCalls("path gradient", {
        {"GetSurroundColorCount", [&] { return Is(gradient.GetSurroundColorCount() > 0, true); }, Ok},
        {"SetWrapMode", [&] { gradient.SetWrapMode(WrapModeTile); return Is(gradient.GetWrapMode(), WrapModeTile); }, Ok},
        {"SetFocusScales", [&] { gradient.SetFocusScales(0.5f, 0.25f); gradient.GetFocusScales(sx, sy); return Is(sy, 0.25f); }, Ok},
        {"SetBlendBellShape", [&] { return gradient.SetBlendBellShape(0.5f); }, Ok},
        {"SetBlendTriangularShape", [&] { return gradient.SetBlendTriangularShape(0.5f); }, Ok},
    });
}

TEST(GxGDIPlusWrapper, EveryMethodOfTheTextImageAndSurfaceFamiliesAnswers)
{
    // Set by the GetEmHeight row and read by the GetLineSpacing row, which asks that a line be at
    // least as high as the em. These two rows must keep their order.
    std::uint16_t height = 0;
    CheckCalls("font family", {
        {"GenericSansSerif", [] { return Is(TGPFontFamily::GenericSansSerif()->IsAvailable(), true); }, Ok},
        {"GenericSerif", [] { return Is(TGPFontFamily::GenericSerif()->IsAvailable(), true); }, Ok},
        {"GenericMonospace", [] { return Is(TGPFontFamily::GenericMonospace()->IsAvailable(), true); }, Ok},
        {"IsStyleAvailable", [] { return Is(TGPFontFamily::GenericSansSerif()->IsStyleAvailable(FontStyleBold), true); }, Ok},
        {"GetEmHeight", [&] { height = TGPFontFamily::GenericSansSerif()->GetEmHeight(0); return Is(height > 0, true); }, Ok},
        {"GetCellAscent", [&] { return Is(TGPFontFamily::GenericSansSerif()->GetCellAscent(0) > 0, true); }, Ok},
        {"GetCellDescent", [&] { return Is(TGPFontFamily::GenericSansSerif()->GetCellDescent(0) > 0, true); }, Ok},
        {"GetLineSpacing", [&] { return Is(TGPFontFamily::GenericSansSerif()->GetLineSpacing(0) >= height, true); }, Ok},
    });
    TGPFontCollection installed;
    TGPFont font("Liberation Sans", 10, FontStyleRegular, UnitPixel);
    TCanvas40 c;
    LOGFONTW logfont;
    // GetFamilyCount returns a number, so its row drops that and reports the kept status. A
    // collection built without arguments is expected to answer InvalidParameter.
    CheckCalls("font", {
        {"GetFamilyCount", [&] { installed.GetFamilyCount(); return installed.GetLastStatus(); }, InvalidParameter},
        {"GetUnit", [&] { return Is(font.GetUnit(), UnitPixel); }, Ok},
        {"GetLogFontW", [&] { return font.GetLogFontW(&c.Surface, logfont); }, Ok},
    });
    TGPStringFormat format;
    const Single stops[2] = {10, 20};
    Single first = 0, read[2] = {};
    const TCharacterRange ranges[1] = {{0, 2}};
    // Here too the getters read what earlier rows set: two tab stops after an initial offset of 5,
    // and language 9 with no digit substitution. The character range starts at 0 and is 2 long.
    CheckCalls("string format", {
        {"GenericDefault", [] { return TGPStringFormat::GenericDefault()->GetLastStatus(); }, Ok},
        {"GenericTypographic", [] { return TGPStringFormat::GenericTypographic()->GetLastStatus(); }, Ok},
        {"SetTabStops", [&] { return format.SetTabStops(5, 2, stops); }, Ok},
        {"GetTabStopCount", [&] { return Is(format.GetTabStopCount(), 2); }, Ok},
        {"GetTabStops", [&] { format.GetTabStops(2, first, read); return Is(read[1], 20.0f); }, Ok},
        {"SetDigitSubstitution", [&] { return format.SetDigitSubstitution(9, StringDigitSubstituteNone); }, Ok},
        {"GetDigitSubstitutionLanguage", [&] { return Is(format.GetDigitSubstitutionLanguage(), Word(9)); }, Ok},
        {"GetDigitSubstitutionMethod", [&] { return Is(format.GetDigitSubstitutionMethod(), StringDigitSubstituteNone); }, Ok},
        {"SetMeasurableCharacterRanges", [&] { return format.SetMeasurableCharacterRanges(1, ranges); }, Ok},
        {"GetMeasurableCharacterRangeCount", [&] { return Is(format.GetMeasurableCharacterRangeCount(), 1); }, Ok},
    });
    TGPBitmap& bitmap = c.Bitmap;
    // Filled by LockBits and handed back to UnlockBits in the next row. The two belong together:
    // the bitmap stays locked in between.
    BitmapData data;
    HBITMAP hbm = nullptr;
    HICON icon = nullptr;
    // Turned on a bitmap that owns its pixels: libgdiplus loses the turned copy of pixels it was lent.
    TGPBitmap owning(4, 4);
    // The horizontal and vertical resolutions differ, so swapped arguments would show, and the row
    // reading 120 depends on the SetResolution row before it. The thumbnail is checked by its
    // requested width.
    CheckCalls("image and bitmap", {
        {"GetFlags", [&] { bitmap.GetFlags(); return bitmap.GetLastStatus(); }, Ok},
        {"GetPixelFormat", [&] { return Is(bitmap.GetPixelFormat(), Integer(PixelFormat32bppARGB)); }, Ok},
        {"SetResolution", [&] { bitmap.SetResolution(120, 144); return Is(bitmap.GetVerticalResolution(), 144.0f); }, Ok},
        {"GetHorizontalResolution", [&] { return Is(bitmap.GetHorizontalResolution(), 120.0f); }, Ok},
        {"GetPropertyCount", [&] { return Is(bitmap.GetPropertyCount(), 0u); }, Ok},
        {"GetFrameDimensionsCount", [&] { return Is(bitmap.GetFrameDimensionsCount(), 1u); }, Ok},
        {"RotateFlip", [&] { return owning.RotateFlip(Rotate180FlipNone); }, Ok},
        {"LockBits", [&] { return bitmap.LockBits(TGPRect{0, 0, 4, 4}, 1, PixelFormat32bppARGB, data); }, Ok},
        {"UnlockBits", [&] { return bitmap.UnlockBits(data); }, Ok},
        {"GetHBITMAP", [&] { return bitmap.GetHBITMAP(White, hbm); }, Ok},
        {"GetHICON", [&] { return bitmap.GetHICON(icon); }, NotImplemented},   // no icons from GDI+ here
        {"GetThumbnailImage", [&] { return Is(bitmap.GetThumbnailImage(8, 8)->GetWidth(), 8u); }, Ok},
    });
    // The caller owns the bitmap handle that GetHBITMAP created. A handle that was not filled in
    // is still null, and deleting null does nothing.
    delete hbm;
    delete icon;
    TGPImageAttributes attributes;
    const ColorMap map[1] = {{Ink, White}};
    ColorMatrix identity{};
    // Ones on the diagonal and zeros elsewhere: each colour channel is passed through unchanged.
    for (int i = 0; i < 5; ++i) identity.m[i][i] = 1;
    // Each setting is made and then cleared, and the rows look at the status alone. What a colour
    // matrix does to the pixels is shown by the last test in the file.
    CheckCalls("image attributes", {
        {"SetToIdentity", [&] { return attributes.SetToIdentity(); }, Ok},
        {"Reset", [&] { return attributes.Reset(); }, Ok},
        {"SetColorMatrix", [&] { return attributes.SetColorMatrix(identity); }, Ok},
        {"ClearColorMatrix", [&] { return attributes.ClearColorMatrix(); }, Ok},
        {"SetColorMatrices", [&] { return attributes.SetColorMatrices(identity, identity, ColorMatrixFlagsAltGray); }, Ok},
        {"ClearColorMatrices", [&] { return attributes.ClearColorMatrices(); }, Ok},
        {"SetThreshold", [&] { return attributes.SetThreshold(0.5f); }, Ok},
        {"ClearThreshold", [&] { return attributes.ClearThreshold(); }, Ok},
        {"SetGamma", [&] { return attributes.SetGamma(2.2f); }, Ok},
        {"ClearGamma", [&] { return attributes.ClearGamma(); }, Ok},
        {"SetNoOp", [&] { return attributes.SetNoOp(); }, Ok},
        {"ClearNoOp", [&] { return attributes.ClearNoOp(); }, Ok},
        {"SetOutputChannel", [&] { return attributes.SetOutputChannel(ColorChannelFlagsC); }, Ok},
        {"ClearOutputChannel", [&] { return attributes.ClearOutputChannel(); }, Ok},
        {"SetRemapTable", [&] { return attributes.SetRemapTable(1, map); }, Ok},
        {"ClearRemapTable", [&] { return attributes.ClearRemapTable(); }, Ok},
        {"SetBrushRemapTable", [&] { return attributes.SetBrushRemapTable(1, map); }, Ok},
        {"ClearBrushRemapTable", [&] { return attributes.ClearBrushRemapTable(); }, Ok},
        {"SetWrapMode", [&] { return attributes.SetWrapMode(WrapModeTile); }, Ok},
    });
    TGPGraphics& g = c.Surface;
    // Starts at -1, which is not a value set below, so reading 4 shows that GetRenderingOrigin
    // wrote it.
    Integer ox = -1, oy = -1;
    ARGB nearest = 0xFF102030;
    TGPRegion clip;
    // The setters read their value back through the matching getter. The page unit and scale are
    // set to pixels and 1, so coordinates keep their size. Nothing has clipped this surface, so
    // its clip must come back infinite, and neither the clip nor its visible part may be empty.
    CheckCalls("surface", {
        {"SetCompositingMode", [&] { g.SetCompositingMode(CompositingModeSourceCopy); return Is(g.GetCompositingMode(), CompositingModeSourceCopy); }, Ok},
        {"SetCompositingQuality", [&] { g.SetCompositingQuality(2); return Is(g.GetCompositingQuality(), 2); }, Ok},
        {"SetInterpolationMode", [&] { g.SetInterpolationMode(5); return Is(g.GetInterpolationMode(), 5); }, Ok},
        {"SetPixelOffsetMode", [&] { g.SetPixelOffsetMode(4); return Is(g.GetPixelOffsetMode(), 4); }, Ok},
        {"SetTextRenderingHint", [&] { g.SetTextRenderingHint(TextRenderingHintAntiAlias); return Is(g.GetTextRenderingHint(), TextRenderingHintAntiAlias); }, Ok},
        {"SetTextContrast", [&] { g.SetTextContrast(4); return Is(g.GetTextContrast(), 4u); }, Ok},
        {"SetRenderingOrigin", [&] { g.SetRenderingOrigin(3, 4); g.GetRenderingOrigin(ox, oy); return Is(oy, 4); }, Ok},
        {"SetPageUnit", [&] { g.SetPageUnit(UnitPixel); return Is(g.GetPageUnit(), UnitPixel); }, Ok},
        {"SetPageScale", [&] { g.SetPageScale(1); return Is(g.GetPageScale(), 1.0f); }, Ok},
        {"GetDpiX", [&] { return Is(g.GetDpiX() > 0 && g.GetDpiY() > 0, true); }, Ok},
        {"GetNearestColor", [&] { return g.GetNearestColor(nearest); }, Ok},
        {"GetClip", [&] { g.GetClip(&clip); return Is(clip.IsInfinite(&g), true); }, Ok},
        {"IsClipEmpty", [&] { return Is(g.IsClipEmpty() || g.IsVisibleClipEmpty(), false); }, Ok},
    });
    // A region filled on a fresh surface; the device context of a surface made on a canvas.
    TCanvas40 fresh;
    TGPRegion corner(TGPRect{0, 0, 5, 5});
    EXPECT_EQ(fresh.Surface.FillRegion(&fresh.Brush, &corner), Ok);
    EXPECT_EQ(fresh.At(2, 2), Ink);
    EXPECT_EQ(fresh.At(7, 7), White);
    TBitmap canvasBitmap;
    // The bitmap gets its size before its canvas is used to make the surface.
    canvasBitmap.SetSize(4, 4);
    TGPGraphics onCanvas(&canvasBitmap.Canvas(), 0, 0);
    HDC dc = onCanvas.GetHDC();
    // The device context here is the canvas object itself, not a copy, so its address has to be
    // the one the surface was made on.
    EXPECT_EQ(dc, &canvasBitmap.Canvas());
    // A device context taken from a surface has to be released before the surface is used again;
    // the status after it confirms that the pair succeeded.
    onCanvas.ReleaseHDC(dc);
    EXPECT_EQ(onCanvas.GetLastStatus(), Ok);
}

// Drawn through attributes, a picture takes their colour matrix until it is cleared: here every
// colour becomes opaque green.
TEST(GxGDIPlusWrapper, ColorMatricesColourAPictureUntilCleared)
{
    TCanvas40 c;
    TGPImageAttributes attributes;
    // A colour is the row vector red, green, blue, alpha, 1 multiplied by the matrix. The rows for
    // red, green and blue stay zero, so the source colour is dropped, m[3][3] keeps alpha and
    // m[4][1] adds full green. The opaque blue (0, 0, 1, 1) thus becomes (0, 1, 0, 1), which is
    // 0xFF00FF00.
    ColorMatrix green{}, identity{};
    for (int i = 0; i < 5; ++i) identity.m[i][i] = 1;
    green.m[3][3] = 1;
    green.m[4][1] = 1;
    green.m[4][4] = 1;
    // Draws the whole picture unscaled with its left edge at x and its top at 15. The probes are
    // the middles of the two positions: (10, 20) for x = 5 and (30, 20) for x = 25, so the
    // pictures do not overlap.
    const auto drawAt = [&](Single x) {
        return c.Surface.DrawImage(&c.Picture, TGPRectF{x, 15, 10, 10}, 0, 0, 10, 10, UnitPixel, &attributes);
    };
    // The first matrix is for colours and the second for greys. The ink is not a grey, so the
    // green matrix is the one that decides its result.
    ASSERT_EQ(attributes.SetColorMatrices(green, identity), Ok);
    EXPECT_EQ(drawAt(5), Ok);
    EXPECT_EQ(c.At(10, 20), 0xFF00FF00u);
    ASSERT_EQ(attributes.ClearColorMatrices(), Ok);
    EXPECT_EQ(drawAt(25), Ok);
    EXPECT_EQ(c.At(30, 20), Ink);
    // Clearing the matrices affects later drawing; the picture already on the surface keeps its
    // green.
    EXPECT_EQ(c.At(10, 20), 0xFF00FF00u);
}
